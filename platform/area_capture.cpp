// Qt's grab of a screen area, where the X server hands out the pixels.
#include "platform/area_capture.h"

#include "platform/screen_capture.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace zhidu {

namespace {

class QtAreaCapture : public AreaCapture {
  public:
    bool Available() const override {
        return QGuiApplication::platformName() == QStringLiteral("xcb") && CaptureAvailable();
    }

    // The grab takes logical pixels and gives device pixels, as the remembered area is.
    std::optional<QImage> GrabArea(QRect area) override {
        if (!Available()) return std::nullopt;
        QScreen* screen = QGuiApplication::primaryScreen();
        if (screen == nullptr) return std::nullopt;
        const double ratio = screen->devicePixelRatio();
        const QRect logical =
            QRectF(area.x() / ratio, area.y() / ratio, area.width() / ratio, area.height() / ratio)
                .toAlignedRect();
        QImage image =
            screen->grabWindow(0, logical.x(), logical.y(), logical.width(), logical.height()).toImage();
        if (image.isNull()) return std::nullopt;
        return image;
    }
};

} // namespace

std::unique_ptr<AreaCapture> MakeAreaCapture() {
    return std::make_unique<QtAreaCapture>();
}

} // namespace zhidu
