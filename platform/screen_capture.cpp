// Qt's screen grab, where the session allows one.
#include "platform/screen_capture.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstring>

namespace zhidu {

namespace {

// Qt's grab, which MakeScreenCapture picks only outside a Wayland session; it calls `done` before
// GrabScreen returns.
class QtScreenCapture : public ScreenCapture {
  public:
    void GrabScreen(std::function<void(Screenshot)> done) override {
        QScreen* screen = QGuiApplication::primaryScreen();
        // Window id 0 grabs the whole primary screen; with no screen, or a failed grab, the image
        // stays null and is reported as Unavailable.
        QImage image = screen != nullptr ? screen->grabWindow(0).toImage() : QImage();
        done({image, image.isNull() ? CaptureFailure::Unavailable : CaptureFailure::None});
    }
};

} // namespace

std::unique_ptr<ScreenCapture> MakeScreenCapture() {
    if (!CaptureAvailable()) return MakePortalCapture(QDBusConnection::sessionBus());
    return std::make_unique<QtScreenCapture>();
}

bool CaptureAvailable() {
    return !WaylandSession();
}

bool WaylandSession() {
    if (QGuiApplication::platformName().startsWith(QStringLiteral("wayland"))) return true;
    return qgetenv("XDG_SESSION_TYPE") == "wayland";
}

GreyPicture ToGreyPicture(const QImage& image) {
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    GreyPicture picture{grey.width(), grey.height(), {}};
    // Rows are copied one by one because a Grayscale8 scan line is padded to 4 bytes: a 101-pixel
    // row takes 104 bytes in the QImage but 101 here.
    picture.pixels.resize(static_cast<std::size_t>(grey.width()) * grey.height());
    for (int y = 0; y < grey.height(); ++y)
        std::memcpy(picture.pixels.data() + static_cast<std::size_t>(y) * grey.width(), grey.constScanLine(y),
                    grey.width());
    return picture;
}

} // namespace zhidu
