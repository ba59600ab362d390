/*
 * Provides the window's edit boxes and clickable labels, and helpers that move GBK text in and out
 * of Qt controls. EditBox drops characters outside GBK on every text change, selects its hint when
 * it gets the focus, and turns presses, double clicks and keys into signals. ClickLabel leaves
 * drawing to QLabel while its text fits. Otherwise it paints the text itself, in a font shrunk by
 * Shrunk and, where that is not enough, elided by FitText, and its tooltip event shows the whole
 * text only in that case.
 */
#include "ui/control_widgets.h"

#include "platform/gbk_codec.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QToolTip>

#include <algorithm>
#include <limits>
#include <utility>

namespace zhidu {
namespace {

// The smallest font a label shrinks its text to before eliding it.
constexpr int kSmallestLabelPixels = 9;

} // namespace

EditBox::EditBox(QWidget* parent) : QLineEdit(parent) {
    // QLineEdit otherwise caps its text at 32767 characters; the cap is lifted so that a long
    // pasted text is not cut.
    setMaxLength(std::numeric_limits<int>::max());
    // Typed, pasted, dropped or set: the text never holds what GBK cannot, so it never turns
    // into a '?' the user did not type.
    connect(this, &QLineEdit::textChanged, this, &EditBox::LeaveOutCharactersOutsideGbk);
}

void EditBox::LeaveOutCharactersOutsideGbk() {
    std::size_t leftOut = 0;
    const GbkText kept = QStringToGbkLeavingOut(text(), leftOut);
    // This early return also ends the second pass: setText below fires textChanged again, and that
    // call finds nothing left to drop.
    if (leftOut == 0) return;
    std::size_t beforeCursor = 0;
    // The text before the cursor is converted the same way, so the cursor moves left by the
    // characters dropped ahead of it. With two kept characters and one dropped one before a cursor
    // at 3, the cursor goes to 2.
    const qsizetype cursor =
        GbkToQString(QStringToGbkLeavingOut(text().left(cursorPosition()), beforeCursor)).size();
    setText(GbkToQString(kept));
    setCursorPosition(static_cast<int>(cursor));
    // The count is clamped because the signal carries an int.
    emit charactersLeftOut(static_cast<int>(std::min<std::size_t>(leftOut, std::numeric_limits<int>::max())));
}

void EditBox::SetHint(const QString& hint) {
    hint_ = hint;
    if (HoldsHint()) selectAll();
}

void EditBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // This is recorded here because the press that gave the focus reaches mousePressEvent only
    // afterwards, and the base class's press would place the cursor and undo the selection.
    focusedByPress_ = event->reason() == Qt::MouseFocusReason;
    if (HoldsHint()) selectAll();
}

void EditBox::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    // std::exchange clears the flag, so only the first press after gaining the focus selects the
    // hint again; later presses place the cursor as usual.
    if (std::exchange(focusedByPress_, false) && HoldsHint()) selectAll();
    if (event->button() == Qt::LeftButton) emit leftPressed();
}

void EditBox::mouseDoubleClickEvent(QMouseEvent* event) {
    QLineEdit::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) emit doubleClicked();
}

void EditBox::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The handler runs first and the box then does its own work, as for every other key.
    emit keyDown(enter ? kEnterKeyCode : event->key());
    QLineEdit::keyPressEvent(event);
}

ClickLabel::ClickLabel(QWidget* parent) : QLabel(parent) {
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    setAlignment(Qt::AlignCenter);
    setTextFormat(Qt::PlainText);
}

// The text is measured in the label's own font against the contents rectangle, not the whole
// widget.
bool ClickLabel::FitsInOwnFont() const {
    return fontMetrics().horizontalAdvance(text()) <= contentsRect().width();
}

ClickLabel::Fit ClickLabel::Shrunk(const QString& shown) const {
    QFont fitted = font();
    const int width = contentsRect().width();
    int pixels = QFontInfo(fitted).pixelSize();
    // The font shrinks one pixel at a time from its current size. A 14-pixel font whose text fits
    // at 11 pixels stops at 11; one that never fits stops at kSmallestLabelPixels.
    while (pixels > kSmallestLabelPixels && QFontMetrics(fitted).horizontalAdvance(shown) > width)
        fitted.setPixelSize(--pixels);
    return {fitted, shown};
}

ClickLabel::Fit ClickLabel::FitText() const {
    const int width = contentsRect().width();
    Fit fit = Shrunk(text());
    // Only a text too wide even in the smallest font goes on to be shortened.
    if (QFontMetrics(fit.font).horizontalAdvance(fit.shown) <= width) return fit;
    static const QRegularExpression number(QStringLiteral("\\d+"));
    // With KeepNumber set, the first run of digits is shrunk on its own instead of the whole text:
    // "Hits 1234" in a narrow label becomes "1234", which is still elided if it does not fit.
    if (const QRegularExpressionMatch found = number.match(text()); keepNumber_ && found.hasMatch())
        fit = Shrunk(found.captured());
    fit.shown = QFontMetrics(fit.font).elidedText(fit.shown, Qt::ElideRight, width);
    return fit;
}

bool ClickLabel::event(QEvent* event) {
    // Only a label with no tooltip of its own gets this handling; a set tooltip takes QLabel's
    // usual path.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        if (FitsInOwnFont()) {
            QToolTip::hideText();
            // A fitting text needs no tooltip. The tooltip left from before is hidden, and
            // returning true keeps QLabel from showing one.
            event->ignore();
        } else {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        }
        return true;
    }
    return QLabel::event(event);
}

void ClickLabel::paintEvent(QPaintEvent* event) {
    // The custom drawing applies only to a text too wide for the label's own font.
    if (FitsInOwnFont()) {
        QLabel::paintEvent(event);
        return;
    }
    const Fit fit = FitText();
    QPainter painter(this);
    painter.setFont(fit.font);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), static_cast<int>(alignment()), fit.shown);
}

void ClickLabel::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) emit leftPressed();
}

// These convert between a control's QString and GBK text, so callers deal only in GBK.
GbkText TextOf(const QLineEdit* box) {
    return QStringToGbk(box->text());
}
GbkText TextOf(const QLabel* label) {
    return QStringToGbk(label->text());
}
GbkText TextOf(const QAbstractButton* button) {
    return QStringToGbk(button->text());
}

void SetText(QLineEdit* box, std::string_view text) {
    box->setText(GbkToQString(text));
}
void SetText(QLabel* label, std::string_view text) {
    label->setText(GbkToQString(text));
}
void SetText(QAbstractButton* button, std::string_view text) {
    button->setText(GbkToQString(text));
}

} // namespace zhidu
