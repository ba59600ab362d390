// The program's own windows, kept out of a screen grab: those that cover the grabbed area are
// hidden for as long as a HiddenWindows lives, and shown again after it, the active one active.
#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <optional>
#include <vector>

namespace zhidu {

class HiddenWindows {
  public:
    // `area` in the screen's logical pixels; every shown window when none is given.
    explicit HiddenWindows(std::optional<QRect> area);
    ~HiddenWindows();
    HiddenWindows(const HiddenWindows&) = delete;
    HiddenWindows& operator=(const HiddenWindows&) = delete;

    bool Empty() const { return windows_.empty(); }
    // Shows nothing again: the windows are going away (a grab that outlives the program's window).
    void Forget() {
        windows_.clear();
        active_ = nullptr;
    }

  private:
    std::vector<QPointer<QWidget>> windows_;
    QPointer<QWidget> active_;
};

// `region` of a screen grab (the primary screen in device pixels) on the desktop, in logical pixels
// as windows are placed.
QRect DesktopArea(QRect region);
// Whether one of the program's shown windows lies over `area` (in logical pixels).
bool OwnWindowOver(QRect area);

} // namespace zhidu
