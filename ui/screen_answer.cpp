#include "ui/screen_answer.h"

#include "texts/window_texts.h"
#include "ui/answer_options.h"
#include "ui/own_windows.h"
#include "ui/region_overlay.h"

#include <QTimer>

#include <cstdio>

namespace zhidu {

namespace {

// How long the window system takes to draw again what a hidden window covered, on a busy machine.
constexpr int kUncoverMs = 200;

} // namespace

ScreenAnswer::ScreenAnswer(Reports reports, QObject* parent)
    : QObject(parent), reports_(std::move(reports)), capture_(MakeScreenCapture()),
      recognizer_(std::make_shared<SharedRecognizer>()) {
    recognizer_->recognizer = MakeTesseractRecognizer();
    worker_.setMaxThreadCount(1);
}

// A grab still awaited is dropped with the capture; the windows it hid are being destroyed.
ScreenAnswer::~ScreenAnswer() {
    if (auto hidden = hidden_.lock()) hidden->Forget();
    capture_.reset();
    if (overlay_) overlay_->close();
    worker_.waitForDone();
}

// A grab under way is dropped with the capture it was asked of.
void ScreenAnswer::UseCapture(std::unique_ptr<ScreenCapture> capture) {
    capture_ = std::move(capture);
    if (std::exchange(grabbing_, false)) EndWork();
}

void ScreenAnswer::UseRecognizer(std::unique_ptr<TextRecognizer> recognizer) {
    const std::lock_guard<std::mutex> hold(recognizer_->lock);
    recognizer_->recognizer = std::move(recognizer);
}

namespace {

std::string_view CaptureStatus(CaptureFailure failure) {
    switch (failure) {
    case CaptureFailure::NoPortal:
        return texts::kNoCapturePortal;
    case CaptureFailure::Refused:
        return texts::kCaptureRefused;
    case CaptureFailure::Unreadable:
        return texts::kCaptureFailed;
    case CaptureFailure::Unavailable:
    case CaptureFailure::None:
        break;
    }
    return texts::kCaptureUnavailable;
}

} // namespace

// The windows are shown again as soon as the picture is taken, before it is read. The capture
// answers at once (Qt's grab) or later (the portal's); a capture replaced or destroyed meanwhile
// answers never, so `this` is still there when it does.
void ScreenAnswer::GrabThen(std::optional<QRect> region, std::function<void(QImage)> use) {
    if (!capture_->Available()) {
        reports_.unread(texts::kCaptureUnavailable);
        return;
    }
    busy_ = true;
    auto hidden =
        std::make_shared<HiddenWindows>(region ? std::optional(DesktopArea(*region)) : std::nullopt);
    hidden_ = hidden;
    const bool covering = !hidden->Empty();
    auto grab = [this, hidden = std::move(hidden), use = std::move(use)]() mutable {
        grabbing_ = true;
        capture_->GrabScreen(
            [this, hidden = std::move(hidden), use = std::move(use)](Screenshot screen) mutable {
                grabbing_ = false;
                hidden.reset();
                if (screen.image.isNull()) {
                    EndWork([this, failure = screen.failure] { reports_.unread(CaptureStatus(failure)); });
                    return;
                }
                use(std::move(screen.image));
            });
    };
    if (covering) {
        QTimer::singleShot(kUncoverMs, this, std::move(grab));
    } else {
        grab();
    }
}

void ScreenAnswer::ChooseRegion() {
    if (overlay_ || busy_) return;
    GrabThen(std::nullopt, [this](const QImage& screen) {
        WarmUp();
        ShowOverlay(screen);
        EndWork();
    });
}

void ScreenAnswer::ShowOverlay(const QImage& screen) {
    overlay_ = new RegionOverlay(screen, [this, screen](QRect region) {
        options::RememberRegion(region);
        if (busy_) return;
        busy_ = true;
        Recognise(screen, region);
    });
    // Back to the window once the overlay is gone, so that F3 reaches it at once.
    connect(overlay_, &QObject::destroyed, this, [this] {
        if (auto* window = qobject_cast<QWidget*>(parent())) window->activateWindow();
    });
    overlay_->show();
    overlay_->activateWindow();
}

// A request while a grab or a recognition runs is dropped: the running one reads the same region.
void ScreenAnswer::CaptureRegion() {
    const std::optional<QRect> region = options::RememberedRegion();
    if (!region) {
        reports_.status(texts::kNoRegionYet);
        return;
    }
    if (busy_) return;
    GrabThen(*region, [this, region = *region](QImage screen) { Recognise(std::move(screen), region); });
}

bool ScreenAnswer::RecognisePicture(QImage picture, ReadCheck check) {
    if (busy_) return false;
    busy_ = true;
    const QRect whole = picture.rect();
    Recognise(std::move(picture), whole, std::move(check));
    return true;
}

// The caption is emptied at once: what it shows answers no longer the newest question.
void ScreenAnswer::RecogniseLatest(QImage picture) {
    if (RecognisePicture(picture)) return;
    waiting_ = std::move(picture);
    outdated_ = true;
    reports_.reading();
}

void ScreenAnswer::Outdate() {
    waiting_.reset();
    if (busy_) outdated_ = true;
}

void ScreenAnswer::EndWork(const std::function<void()>& report) {
    busy_ = false;
    const bool outdated = std::exchange(outdated_, false);
    if (report && !outdated) report();
    if (waiting_) RecognisePicture(*std::exchange(waiting_, std::nullopt));
}

void ScreenAnswer::WarmUp() {
    worker_.start([shared = recognizer_] {
        const std::lock_guard<std::mutex> hold(shared->lock);
        shared->recognizer->Recognize(GreyPicture{});
    });
}

// A grab outdated while it was taken is not read. A read that a check sees first (follow mode's)
// may turn out to be the question answered already, whose answer then stays.
void ScreenAnswer::Recognise(QImage screen, QRect region, ReadCheck check) {
    if (outdated_) {
        EndWork();
        return;
    }
    if (!check) reports_.reading();
    worker_.start([this, shared = recognizer_, screen = std::move(screen), region, check = std::move(check)] {
        const GreyPicture picture = ToGreyPicture(screen.copy(region.intersected(screen.rect())));
        Recognition read;
        {
            const std::lock_guard<std::mutex> hold(shared->lock);
            read = shared->recognizer->Recognize(picture);
        }
        // The destructor waits for this job, so the window is still there to receive it.
        QMetaObject::invokeMethod(
            this, [this, read = std::move(read), check] { Finish(read, check); }, Qt::QueuedConnection);
    });
}

namespace {

std::string_view FailureStatus(RecognitionFailure failure) {
    switch (failure) {
    case RecognitionFailure::ModuleMissing:
        return texts::kRecognitionModuleMissing;
    case RecognitionFailure::DataMissing:
        return texts::kRecogniserMissing;
    case RecognitionFailure::TooLarge:
        return texts::kRegionTooLarge;
    case RecognitionFailure::TimedOut:
        return texts::kRecognitionTimedOut;
    case RecognitionFailure::None:
        break;
    }
    return {};
}

} // namespace

// A failure shows in the status label, and its reason (the loader's, for a missing module) goes to
// the error stream.
void ScreenAnswer::Finish(const Recognition& read, const ReadCheck& check) {
    EndWork([this, &read, &check] {
        if (read.failure != RecognitionFailure::None) {
            std::fprintf(stderr, "zhidu: %s\n", read.reason.c_str());
            reports_.unread(FailureStatus(read.failure));
        } else if (read.text.find_first_not_of(" \t\r\n") == GbkText::npos) {
            reports_.unread(texts::kNothingRecognised);
        } else {
            reports_.status({});
            if (!check || check(read)) reports_.recognised(read.text, CertaintyOf(read));
        }
    });
}

} // namespace zhidu
