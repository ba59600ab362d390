#include "ui/question_follow.h"

#include "search/page_timers.h"
#include "search/screen_question.h"
#include "texts/window_texts.h"
#include "ui/answer_options.h"
#include "ui/long_work.h"
#include "ui/own_windows.h"
#include "ui/screen_answer.h"

#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>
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

// The same content, but for noise, a caret and the pixels `ignored` marks (non-zero; none when null).
bool SameContent(const QImage& a, const QImage& b, const QImage& ignored) {
    if (a.size() != b.size()) return false;
    const bool masked = ignored.size() == a.size();
    int first = a.width();
    int last = -1;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* rowA = a.constScanLine(y);
        const uchar* rowB = b.constScanLine(y);
        const uchar* skip = masked ? ignored.constScanLine(y) : nullptr;
        for (int x = 0; x < a.width(); ++x) {
            if (std::abs(rowA[x] - rowB[x]) <= kNoiseLevel || (skip && skip[x])) continue;
            first = std::min(first, x);
            last = std::max(last, x);
        }
    }
    return last - first < kCaretColumns;
}

// The thumbnail's pixels (of `size`, made from a picture of `picture`'s size) that the timers of
// `read` cover, with a margin for a time that grows or shrinks as it ticks (1:00, 59); a null
// picture when it shows none.
QImage TimerPixels(const Recognition& read, QSize picture, QSize size) {
    QImage pixels;
    const std::vector<TextSpan> timers = TimerSpans(read.text);
    for (const RecognisedSymbol& symbol : read.symbols) {
        const bool timer = std::any_of(timers.begin(), timers.end(), [&](const TextSpan& span) {
            return symbol.length > 0 && symbol.at < span.end && symbol.at + symbol.length > span.begin;
        });
        if (!timer) continue;
        if (pixels.isNull()) {
            pixels = QImage(size, QImage::Format_Grayscale8);
            pixels.fill(0);
        }
        // A character's height beside it and a quarter above and below; a pixel more around for
        // the thumbnail's smoothing.
        const int height = symbol.bottom - symbol.top;
        const QRectF box(QPointF(symbol.left - height, symbol.top - height / 4),
                         QPointF(symbol.right + height, symbol.bottom + height / 4));
        const double sx = double(size.width()) / picture.width();
        const double sy = double(size.height()) / picture.height();
        const QRect scaled(
            QPoint(int(std::floor(box.left() * sx)) - 1, int(std::floor(box.top() * sy)) - 1),
            QPoint(int(std::ceil(box.right() * sx)) + 1, int(std::ceil(box.bottom() * sy)) + 1));
        QPainter(&pixels).fillRect(scaled, Qt::white);
    }
    return pixels;
}

// What a read asks: its likeliest question and options.
GbkText AskedIn(const GbkText& text) {
    const ScreenReading reading = ReadScreen(text).front();
    GbkText asked = reading.question;
    for (const QuestionOption& option : reading.options)
        asked += "\n" + option.text;
    return asked;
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
        timers_ = {};
        answered_.clear();
        return;
    }
    if (!SameContent(thumbnail, last_, timers_)) {
        last_ = thumbnail;
        stillLooks_ = 0;
        return;
    }
    stillLooks_ = std::min(stillLooks_ + 1, kStillLooks);
    if (stillLooks_ < kStillLooks || SameContent(thumbnail, read_, timers_)) return;
    const QPointer<QuestionFollow> follow(this);
    const QSize size = picture->size();
    const auto check = [follow, size](const Recognition& read) { return follow && follow->Read(size, read); };
    if (answer_.RecognisePicture(*picture, check)) read_ = thumbnail;
}

bool QuestionFollow::Read(QSize picture, const Recognition& read) {
    timers_ = TimerPixels(read, picture, read_.size());
    GbkText asked = AskedIn(read.text);
    if (asked == answered_) return false;
    answered_ = std::move(asked);
    return true;
}

} // namespace zhidu
