#include "ui/screen_answer.h"

#include "texts/window_texts.h"
#include "ui/answer_options.h"
#include "ui/region_overlay.h"

#include <cstdio>

namespace zhidu {

ScreenAnswer::ScreenAnswer(Reports reports, QObject* parent)
    : QObject(parent), reports_(std::move(reports)), capture_(MakeScreenCapture()),
      recognizer_(std::make_shared<SharedRecognizer>()) {
    recognizer_->recognizer = MakeTesseractRecognizer();
    worker_.setMaxThreadCount(1);
}

ScreenAnswer::~ScreenAnswer() {
    if (overlay_) overlay_->close();
    worker_.waitForDone();
}

void ScreenAnswer::UseCapture(std::unique_ptr<ScreenCapture> capture) {
    capture_ = std::move(capture);
}

void ScreenAnswer::UseRecognizer(std::unique_ptr<TextRecognizer> recognizer) {
    const std::lock_guard<std::mutex> hold(recognizer_->lock);
    recognizer_->recognizer = std::move(recognizer);
}

std::optional<QImage> ScreenAnswer::Grab() {
    std::optional<QImage> screen = capture_->GrabScreen();
    if (!screen) reports_.status(texts::kCaptureUnavailable);
    return screen;
}

void ScreenAnswer::ChooseRegion() {
    if (overlay_) return;
    std::optional<QImage> screen = Grab();
    if (!screen) return;
    WarmUp();
    overlay_ = new RegionOverlay(*screen, [this, screen = *screen](QRect region) {
        options::RememberRegion(region);
        Recognise(screen, region);
    });
    // Back to the window once the overlay is gone, so that F3 reaches it at once.
    connect(overlay_, &QObject::destroyed, this, [this] {
        if (auto* window = qobject_cast<QWidget*>(parent())) window->activateWindow();
    });
    overlay_->show();
    overlay_->activateWindow();
}

void ScreenAnswer::CaptureRegion() {
    const std::optional<QRect> region = options::RememberedRegion();
    if (!region) {
        reports_.status(texts::kNoRegionYet);
        return;
    }
    if (std::optional<QImage> screen = Grab()) Recognise(std::move(*screen), *region);
}

void ScreenAnswer::WarmUp() {
    worker_.start([shared = recognizer_] {
        const std::lock_guard<std::mutex> hold(shared->lock);
        shared->recognizer->Recognize(GreyPicture{});
    });
}

// A request while one is running is dropped: the running one reads the same region.
void ScreenAnswer::Recognise(QImage screen, QRect region) {
    if (busy_) return;
    busy_ = true;
    reports_.status(texts::kRecognising);
    worker_.start([this, shared = recognizer_, screen = std::move(screen), region] {
        const GreyPicture picture = ToGreyPicture(screen.copy(region.intersected(screen.rect())));
        Recognition read;
        {
            const std::lock_guard<std::mutex> hold(shared->lock);
            read = shared->recognizer->Recognize(picture);
        }
        // The destructor waits for this job, so the window is still there to receive it.
        QMetaObject::invokeMethod(
            this, [this, read = std::move(read)] { Finish(read); }, Qt::QueuedConnection);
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
void ScreenAnswer::Finish(const Recognition& read) {
    busy_ = false;
    if (read.failure != RecognitionFailure::None) {
        std::fprintf(stderr, "zhidu: %s\n", read.reason.c_str());
        reports_.status(FailureStatus(read.failure));
    } else if (read.text.find_first_not_of(" \t") == GbkText::npos) {
        reports_.status(texts::kNothingRecognised);
    } else {
        reports_.status({});
        reports_.recognised(read.text);
    }
}

} // namespace zhidu
