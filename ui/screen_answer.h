// Answer from the screen: F2 shows a still image of the screen to drag a rectangle on, F3 reads
// the remembered rectangle again. The program's own windows are hidden while the screen is
// grabbed, so that a read never answers from the program's own list. The picture is recognised on
// a worker thread, so the window keeps painting; the text comes back to the GUI thread through
// `recognised`.
#pragma once

#include "platform/screen_capture.h"
#include "platform/text_recognition.h"
#include "search/cue_difference.h"
#include "ui/own_windows.h"
#include "ui/region_overlay.h"

#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace zhidu {

class ScreenAnswer : public QObject {
    Q_OBJECT

  public:
    struct Reports {
        // The text read from the region, and which of its characters the recogniser was unsure of.
        std::function<void(const GbkText&, const ReadCertainty&)> recognised;
        std::function<void(std::string_view)> unread; // why a read gave no text
        std::function<void(std::string_view)> status; // a short text for the status label
        std::function<void()> reading;                // a new question is being read
    };

    explicit ScreenAnswer(Reports reports, QObject* parent = nullptr);
    // Waits for a recognition still running.
    ~ScreenAnswer() override;

    // Where the still image comes from and what reads it; tests supply their own.
    void UseCapture(std::unique_ptr<ScreenCapture> capture);
    void UseRecognizer(std::unique_ptr<TextRecognizer> recognizer);

    // Shows the overlay over a still image of the screen; the rectangle dragged on it is
    // remembered, then read as CaptureRegion does.
    void ChooseRegion();
    // Grabs the screen and recognises the remembered region.
    void CaptureRegion();
    // Sees a read of a picture before it is answered; false keeps it from being answered.
    using ReadCheck = std::function<bool(const Recognition&)>;
    // Recognises a picture taken elsewhere (an area grabbed while following the question), handing
    // the read to `check` first when one is given. False, and nothing read, while another read is
    // under way.
    bool RecognisePicture(QImage picture, ReadCheck check = {});
    // Recognises a copied picture at once, or once the work under way is over; that work is then
    // of an older question, and neither it nor a picture copied before this one is answered.
    void RecogniseLatest(QImage picture);
    // A newer question came another way (a copied text): the work under way is answered nowhere,
    // and a picture waiting is dropped.
    void Outdate();

    // The overlay while it is shown.
    RegionOverlay* Overlay() const { return overlay_; }
    // From the start of a grab to the end of its recognition (or of F2's grab, the overlay shown).
    bool Busy() const { return busy_; }

  private:
    // The recogniser behind a lock: one picture at a time, on the worker thread.
    struct SharedRecognizer {
        std::mutex lock;
        std::unique_ptr<TextRecognizer> recognizer;
    };

    // Grabs the screen with none of the program's windows over `region` (none shown at all when no
    // region is given) and hands the picture to `use`; ends the work when no capture is possible.
    void GrabThen(std::optional<QRect> region, std::function<void(QImage)> use);
    void ShowOverlay(const QImage& screen);
    void Recognise(QImage screen, QRect region, ReadCheck check = {});
    // Loads the recogniser's data on the worker while the user is still dragging.
    void WarmUp();
    void Finish(const Recognition& read, const ReadCheck& check);
    // The work under way is over: `report` tells its outcome unless a newer question outdated it,
    // and a picture copied meanwhile is read next.
    void EndWork(const std::function<void()>& report = {});

    Reports reports_;
    std::unique_ptr<ScreenCapture> capture_;
    std::shared_ptr<SharedRecognizer> recognizer_;
    QThreadPool worker_;
    QPointer<RegionOverlay> overlay_;
    // The windows hidden for a grab under way, which a capture answering later shows again.
    std::weak_ptr<HiddenWindows> hidden_;
    bool grabbing_ = false; // from asking the capture for the screen to its answer
    bool busy_ = false;
    bool outdated_ = false;         // the work under way is of an older question
    std::optional<QImage> waiting_; // the last picture copied while busy
};

} // namespace zhidu
