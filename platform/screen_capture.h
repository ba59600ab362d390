// Screen capture: a still image of the whole screen, as the user sees it. Qt's grab on X11; under
// Wayland, where no program may read the screen itself, the desktop portal's screenshot.
#pragma once

#include "platform/text_recognition.h"

#include <QDBusConnection>
#include <QImage>

#include <functional>
#include <memory>

namespace zhidu {

enum class CaptureFailure {
    None,
    Unavailable, // this session allows no capture
    NoPortal,    // a Wayland session without a screenshot portal
    Refused,     // the portal (the user or the desktop) refused the screenshot
    Unreadable,  // the portal's picture could not be read
};

struct Screenshot {
    QImage image; // null on a failure
    CaptureFailure failure = CaptureFailure::None;
};

class ScreenCapture {
  public:
    virtual ~ScreenCapture() = default;
    // Whether this session may allow a capture at all; false spares the program hiding its windows
    // for nothing.
    virtual bool Available() const { return true; }
    // The primary screen in device pixels, handed to `done` at once or later; never after the
    // capture is destroyed.
    virtual void GrabScreen(std::function<void(Screenshot)> done) = 0;
};

// Qt's grab, or under Wayland the portal's on the session bus.
std::unique_ptr<ScreenCapture> MakeScreenCapture();
// The portal's screenshot on `bus`.
std::unique_ptr<ScreenCapture> MakePortalCapture(const QDBusConnection& bus);
// Whether this is a Wayland session (the platform plugin, or the session type under XWayland).
bool WaylandSession();
// Whether Qt's grab can read the screen: not in a Wayland session, which hands a plain client (and
// an X11 client under XWayland) no screen pixels.
bool CaptureAvailable();

// `image` as a grey picture for recognition.
GreyPicture ToGreyPicture(const QImage& image);

} // namespace zhidu
