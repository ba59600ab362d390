#include "ui/control_widgets.h"

#include "platform/gbk_codec.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMouseEvent>

#include <limits>

namespace zhidu {

EditBox::EditBox(QWidget* parent) : QLineEdit(parent) {
    setMaxLength(std::numeric_limits<int>::max());
}

void EditBox::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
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

void ClickLabel::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) emit leftPressed();
}

GbkText TextOf(const QLineEdit* box) { return QStringToGbk(box->text()); }
GbkText TextOf(const QLabel* label) { return QStringToGbk(label->text()); }
GbkText TextOf(const QAbstractButton* button) { return QStringToGbk(button->text()); }

void SetText(QLineEdit* box, std::string_view text) { box->setText(GbkToQString(text)); }
void SetText(QLabel* label, std::string_view text) { label->setText(GbkToQString(text)); }
void SetText(QAbstractButton* button, std::string_view text) { button->setText(GbkToQString(text)); }

} // namespace zhidu
