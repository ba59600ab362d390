// Screen capture: a still image of the whole screen, as the user sees it.
#pragma once

#include "platform/text_recognition.h"

#include <QImage>

#include <memory>
#include <optional>

namespace zhidu {

class ScreenCapture {
  public:
    virtual ~ScreenCapture() = default;
    // Whether this session may allow a capture at all; false spares the program hiding its windows
    // for nothing.
    virtual bool Available() const { return true; }
    // The primary screen in device pixels; nullopt when this session allows no capture.
    virtual std::optional<QImage> GrabScreen() = 0;
};

// Qt's screen grab. A Wayland session lets no program read the screen this way: there the
// capture returns nothing, and CaptureAvailable() says so beforehand.
std::unique_ptr<ScreenCapture> MakeScreenCapture();
bool CaptureAvailable();

// `image` as a grey picture for recognition.
GreyPicture ToGreyPicture(const QImage& image);

} // namespace zhidu
