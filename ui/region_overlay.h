// The region overlay: a still image of the screen over the whole screen, on which the user drags
// a rectangle around a question. Esc, or a click without a drag, closes it without a choice. Until
// the drag starts a hint says so at the top of the screen, or at its foot while the mouse is over
// the hint, so that it never hides the question to be framed.
#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

#include <functional>

class QPainter;

namespace zhidu {

class RegionOverlay : public QWidget {
    Q_OBJECT

  public:
    // `chosen` receives the rectangle in the image's pixels; the overlay deletes itself on closing.
    RegionOverlay(QImage still, std::function<void(QRect)> chosen);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // The dragged rectangle in the image's pixels.
    QRect ImageRegion() const;
    // Where the hint is drawn, in the overlay's coordinates.
    QRect HintRect() const;
    void DrawHint(QPainter& painter) const;

    QImage still_;
    std::function<void(QRect)> chosen_;
    QPoint from_, to_, mouse_;
    bool dragging_ = false;
};

} // namespace zhidu
