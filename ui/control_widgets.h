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

    // While the box holds exactly `hint`, the hint is selected whenever the box gets the focus
    // (and now), so that typing replaces it.
    void SetHint(const QString& hint);

  signals:
    void leftPressed();
    void doubleClicked();
    void keyDown(int keyCode);
    // Characters that GBK cannot hold came into the box and were left out of its text.
    void charactersLeftOut(int count);

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // Drops from the text every character that GBK cannot hold, keeping the cursor in its place.
    void LeaveOutCharactersOutsideGbk();
    bool HoldsHint() const { return !hint_.isEmpty() && text() == hint_; }

    QString hint_;
    // The focus came with a mouse press, which would put the cursor into the hint.
    bool focusedByPress_ = false;
};

// A label with a transparent background that reports left presses. A text too wide for the label
// is drawn in a smaller font, down to a legible size, and elided beyond that (or, for a label that
// keeps its number, shown as its number alone); its tooltip then shows the whole text. text() is
// always the whole text.
class ClickLabel : public QLabel {
    Q_OBJECT

  public:
    explicit ClickLabel(QWidget* parent = nullptr);

    struct Fit {
        QFont font;
        QString shown; // the text, shortened when even the smallest font is too wide
    };
    // How the text is drawn.
    Fit FitText() const;
    // A text that holds a number and does not fit shows the number alone rather than cut it.
    void KeepNumber() { keepNumber_ = true; }

  signals:
    void leftPressed();

  protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    bool FitsInOwnFont() const;
    // `shown` in the largest font, not below the smallest legible one, that fits it in the label;
    // the smallest when none does.
    Fit Shrunk(const QString& shown) const;

    bool keepNumber_ = false;
};

GbkText TextOf(const QLineEdit* box);
GbkText TextOf(const QLabel* label);
GbkText TextOf(const QAbstractButton* button);
void SetText(QLineEdit* box, std::string_view text);
void SetText(QLabel* label, std::string_view text);
void SetText(QAbstractButton* button, std::string_view text);

} // namespace zhidu
