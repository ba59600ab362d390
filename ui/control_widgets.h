// The edit boxes and clickable labels of the window, which report the mouse and key events the
// event table routes, and the GBK text accessors of every control kind.
#pragma once

#include "text/gbk_text.h"

#include <QLabel>
#include <QLineEdit>

class QAbstractButton;

namespace zhidu {

// The key code the handlers see: 13 for Enter and Return, the Qt key for everything else.
inline constexpr int kEnterKeyCode = 13;

class EditBox : public QLineEdit {
    Q_OBJECT

public:
    explicit EditBox(QWidget* parent = nullptr);

signals:
    void leftPressed();
    void doubleClicked();
    void keyDown(int keyCode);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// A label with a transparent background that reports left presses.
class ClickLabel : public QLabel {
    Q_OBJECT

public:
    explicit ClickLabel(QWidget* parent = nullptr);

signals:
    void leftPressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

GbkText TextOf(const QLineEdit* box);
GbkText TextOf(const QLabel* label);
GbkText TextOf(const QAbstractButton* button);
void SetText(QLineEdit* box, std::string_view text);
void SetText(QLabel* label, std::string_view text);
void SetText(QAbstractButton* button, std::string_view text);

} // namespace zhidu
