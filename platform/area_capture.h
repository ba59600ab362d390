// A grab of one area of the screen, cheap enough to repeat a few times a second: only the area's
// pixels are read, never the whole screen.
#pragma once

#include <QImage>
#include <QRect>

#include <memory>
#include <optional>

namespace zhidu {

class AreaCapture {
  public:
    virtual ~AreaCapture() = default;
    // Whether this session lets the area be grabbed at all.
    virtual bool Available() const { return true; }
    // `area` of the primary screen, in device pixels as a full grab gives them; nullopt when no
    // grab is possible.
    virtual std::optional<QImage> GrabArea(QRect area) = 0;
};

// Qt's grab of a screen area, on X11 only: elsewhere Available() is false and nothing is grabbed.
std::unique_ptr<AreaCapture> MakeAreaCapture();

} // namespace zhidu
