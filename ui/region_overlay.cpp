/*
 * Covers the primary screen with a dimmed still image and turns one left-button drag into a
 * rectangle in the image's own pixels. A press starts the drag, moves stretch it and the release
 * converts it, closes the widget and hands the result to the callback. Before a press, mouse moves
 * only decide whether the hint sits at the top or the foot. The image and the overlay may differ
 * in size, so every rectangle is scaled from widget coordinates to image coordinates.
 */
#include "ui/region_overlay.h"

#include "platform/gbk_codec.h"
#include "texts/window_texts.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace zhidu {

namespace {

// A smaller rectangle is taken for a click that missed its drag.
constexpr int kMinimumSide = 4;
constexpr int kHintPixels = 18;
constexpr int kHintMargin = 12;

} // namespace

RegionOverlay::RegionOverlay(QImage still, std::function<void(QRect)> chosen)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      still_(std::move(still)), chosen_(std::move(chosen)) {
    setObjectName(QStringLiteral("regionOverlay"));
    setAttribute(Qt::WA_DeleteOnClose);
    setCursor(Qt::CrossCursor);
    // Mouse moves without a button pressed move the hint away from under the pointer.
    setMouseTracking(true);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->geometry());
}

QRect RegionOverlay::ImageRegion() const {
    const QRect dragged = QRect(from_, to_).normalized();
    // The still image may be larger than the overlay. For example, a 2560-pixel-wide image on a
    // 1280-pixel-wide overlay gives sx = 2, so a drag at x 100 that is 50 wide becomes x 200, 100
    // wide.
    const double sx = static_cast<double>(still_.width()) / width(),
                 sy = static_cast<double>(still_.height()) / height();
    const QRect scaled(qRound(dragged.x() * sx), qRound(dragged.y() * sy), qRound(dragged.width() * sx),
                       qRound(dragged.height() * sy));
    // Clipped to the image, so a drag that runs past its edge gives only the part inside.
    return scaled.intersected(still_.rect());
}

QRect RegionOverlay::HintRect() const {
    QFont font = this->font();
    font.setPixelSize(kHintPixels);
    const QSize text = QFontMetrics(font).size(Qt::TextSingleLine, GbkToQString(texts::kRegionHint));
    const QSize box = text + QSize(2 * kHintMargin, kHintMargin);
    QRect hint(QPoint((width() - box.width()) / 2, kHintMargin), box);
    // moveBottom keeps the box's size and only shifts it to the foot of the screen.
    if (hint.contains(mouse_)) hint.moveBottom(height() - 1 - kHintMargin);
    return hint;
}

void RegionOverlay::DrawHint(QPainter& painter) const {
    const QRect hint = HintRect();
    QFont font = painter.font();
    font.setPixelSize(kHintPixels);
    painter.setFont(font);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 170));
    painter.drawRoundedRect(hint, 6, 6);
    painter.setPen(Qt::white);
    painter.drawText(hint, Qt::AlignCenter, GbkToQString(texts::kRegionHint));
}

void RegionOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(rect(), still_);
    // The screen dimmed, so that the still image does not pass for the live desktop.
    painter.fillRect(rect(), QColor(0, 0, 0, 60));
    if (!dragging_) {
        DrawHint(painter);
        return;
    }
    const QRect dragged = QRect(from_, to_).normalized();
    // The dragged part is redrawn from the undimmed image, scaled from ImageRegion into the
    // dragged rectangle, so that it shows bright inside the dimmed screen.
    painter.drawImage(dragged, still_, ImageRegion());
    painter.setPen(QPen(QColor(255, 0, 0), 2));
    painter.drawRect(dragged);
}

void RegionOverlay::mousePressEvent(QMouseEvent* event) {
    // Only the left button starts a drag; other buttons leave the overlay as it is.
    if (event->button() != Qt::LeftButton) return;
    from_ = to_ = event->position().toPoint();
    dragging_ = true;
    update();
}

void RegionOverlay::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) {
        const QRect hint = HintRect();
        mouse_ = event->position().toPoint();
        // The hint is compared before and after the pointer is stored, so a repaint happens only
        // when the hint changes place.
        if (HintRect() != hint) update();
        return;
    }
    to_ = event->position().toPoint();
    update();
}

void RegionOverlay::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_ || event->button() != Qt::LeftButton) return;
    to_ = event->position().toPoint();
    dragging_ = false;
    // The rectangle is taken before close(), which with WA_DeleteOnClose leads to the widget's
    // deletion.
    const QRect region = ImageRegion();
    close();
    // The minimum is checked in image pixels: a drag 3 overlay pixels wide on a 2x image gives 6
    // and is accepted.
    if (region.width() >= kMinimumSide && region.height() >= kMinimumSide) chosen_(region);
}

void RegionOverlay::keyPressEvent(QKeyEvent* event) {
    // Esc closes without calling the callback, so nothing is chosen.
    if (event->key() == Qt::Key_Escape) close();
}

} // namespace zhidu
