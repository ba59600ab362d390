// Answer from the screen: F2 shows a still image of the screen to drag a rectangle on, F3 reads
// the remembered rectangle again. The picture is recognised on a worker thread, so the window
// keeps painting; the text comes back to the GUI thread through `recognised`.
#pragma once

#include "platform/screen_capture.h"
#include "platform/text_recognition.h"
#include "ui/region_overlay.h"

#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <mutex>

namespace zhidu {

class ScreenAnswer : public QObject {
    Q_OBJECT

  public:
    struct Reports {
        std::function<void(const GbkText&)> recognised; // the text read from the region
        std::function<void(std::string_view)> status;   // a short text for the status label
    };

    explicit ScreenAnswer(Reports reports, QObject* parent = nullptr);
    // Waits for a recognition still running.
    ~ScreenAnswer() override;

    // Where the still image comes from and what reads it; tests supply their own.
    void UseCapture(std::unique_ptr<ScreenCapture> capture);
    void UseRecognizer(std::unique_ptr<TextRecognizer> recognizer);

    // Shows the overlay; the rectangle dragged on it is remembered, then read as CaptureRegion does.
    void ChooseRegion();
    // Grabs the screen and recognises the remembered region.
    void CaptureRegion();

    // The overlay while it is shown.
    RegionOverlay* Overlay() const { return overlay_; }
    bool Busy() const { return busy_; }

  private:
    // The recogniser behind a lock: one picture at a time, on the worker thread.
    struct SharedRecognizer {
        std::mutex lock;
        std::unique_ptr<TextRecognizer> recognizer;
    };

    std::optional<QImage> Grab();
    void Recognise(QImage screen, QRect region);
    // Loads the recogniser's data on the worker while the user is still dragging.
    void WarmUp();
    void Finish(const Recognition& read);

    Reports reports_;
    std::unique_ptr<ScreenCapture> capture_;
    std::shared_ptr<SharedRecognizer> recognizer_;
    QThreadPool worker_;
    QPointer<RegionOverlay> overlay_;
    bool busy_ = false;
};

} // namespace zhidu
