#include "ui/question_follow.h"

#include "texts/window_texts.h"
#include "ui/answer_options.h"
#include "ui/long_work.h"
#include "ui/own_windows.h"
#include "ui/screen_answer.h"

#include <algorithm>
#include <cstdlib>

namespace zhidu {

namespace {

// Content is still once it has looked the same this many times after a change: a page that is
// still drawing, scrolling or fading in is not read half-way.
constexpr int kStillLooks = 2;
// Wide enough that one changed character of an 800-pixel rectangle spans several columns, so that
// it is not taken for a caret.
constexpr int kThumbnailWidth = 128;
// A grey level difference below this is noise: smoothing, a shadow fading.
constexpr int kNoiseLevel = 40;
// A blinking caret changes a thin upright line: differences within this many adjacent columns.
constexpr int kCaretColumns = 2;

QImage Thumbnail(const QImage& picture) {
    const int width = std::min(kThumbnailWidth, picture.width());
    const int height = std::max(1, picture.height() * width / std::max(1, picture.width()));
    return picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_Grayscale8);
}

// The same content, but for noise and a caret.
bool SameContent(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return false;
    int first = a.width();
    int last = -1;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* rowA = a.constScanLine(y);
        const uchar* rowB = b.constScanLine(y);
        for (int x = 0; x < a.width(); ++x) {
            if (std::abs(rowA[x] - rowB[x]) <= kNoiseLevel) continue;
            first = std::min(first, x);
            last = std::max(last, x);
        }
    }
    return last - first < kCaretColumns;
}

} // namespace

QuestionFollow::QuestionFollow(ScreenAnswer& answer, std::function<void(std::string_view)> status,
                               QObject* parent)
    : QObject(parent), answer_(answer), status_(std::move(status)), capture_(MakeAreaCapture()) {
    clock_.setInterval(kLookEveryMs);
    connect(&clock_, &QTimer::timeout, this, &QuestionFollow::Look);
}

void QuestionFollow::UseCapture(std::unique_ptr<AreaCapture> capture) {
    capture_ = std::move(capture);
}

// What the rectangle shows when the watch starts counts as read: the user has seen it, or F2 read
// it. It is looked at right away, so that what appears after the start (the program's, or the
// switch's) is a change. A rectangle that cannot be grabbed is not watched at all.
void QuestionFollow::SetOn(bool on) {
    if (on == On()) return;
    region_ = {};
    if (!on) {
        clock_.stop();
        return;
    }
    if (!capture_->Available()) {
        status_(texts::kFollowNeedsX11);
        return;
    }
    if (!options::RememberedRegion()) status_(texts::kNoRegionYet);
    clock_.start();
    Look();
}

bool QuestionFollow::Paused(QRect region) const {
    return LongWork::Running() || answer_.Busy() || OwnWindowOver(DesktopArea(region));
}

// A newly chosen rectangle starts the watch over, as switching it on does.
void QuestionFollow::Look() {
    const std::optional<QRect> region = options::RememberedRegion();
    if (!region || Paused(*region)) return;
    const std::optional<QImage> picture = capture_->GrabArea(*region);
    if (!picture) return;
    const QImage thumbnail = Thumbnail(*picture);
    if (*region != region_) {
        region_ = *region;
        last_ = read_ = thumbnail;
        stillLooks_ = kStillLooks;
        return;
    }
    if (!SameContent(thumbnail, last_)) {
        last_ = thumbnail;
        stillLooks_ = 0;
        return;
    }
    stillLooks_ = std::min(stillLooks_ + 1, kStillLooks);
    if (stillLooks_ < kStillLooks || SameContent(thumbnail, read_)) return;
    if (answer_.RecognisePicture(*picture)) read_ = thumbnail;
}

} // namespace zhidu
