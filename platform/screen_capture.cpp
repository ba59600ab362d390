// Qt's screen grab, where the session allows one.
#include "platform/screen_capture.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstring>

namespace zhidu {

namespace {

class QtScreenCapture : public ScreenCapture {
  public:
    bool Available() const override { return CaptureAvailable(); }
    std::optional<QImage> GrabScreen() override {
        if (!CaptureAvailable()) return std::nullopt;
        QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen) return std::nullopt;
        QImage image = screen->grabWindow(0).toImage();
        if (image.isNull()) return std::nullopt;
        return image;
    }
};

} // namespace

std::unique_ptr<ScreenCapture> MakeScreenCapture() {
    return std::make_unique<QtScreenCapture>();
}

// A Wayland compositor hands a plain client (and an X11 client under XWayland) no screen pixels.
bool CaptureAvailable() {
    if (QGuiApplication::platformName().startsWith(QStringLiteral("wayland"))) return false;
    return qgetenv("XDG_SESSION_TYPE") != "wayland";
}

GreyPicture ToGreyPicture(const QImage& image) {
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    GreyPicture picture{grey.width(), grey.height(), {}};
    picture.pixels.resize(static_cast<std::size_t>(grey.width()) * grey.height());
    for (int y = 0; y < grey.height(); ++y)
        std::memcpy(picture.pixels.data() + static_cast<std::size_t>(y) * grey.width(), grey.constScanLine(y),
                    grey.width());
    return picture;
}

} // namespace zhidu
