/*
 * Chooses the global-key backend: X11 when available, else the desktop portal on the session bus
 * in a Wayland session, else none.
 */
#include "platform/global_keys.h"

#include "platform/portal_global_keys.h"
#include "platform/screen_capture.h"

namespace zhidu {

std::unique_ptr<GlobalKeys> MakeGlobalKeys() {
    if (std::unique_ptr<GlobalKeys> keys = MakeX11GlobalKeys()) return keys;
    if (WaylandSession()) return std::make_unique<PortalGlobalKeys>(QDBusConnection::sessionBus());
    return nullptr;
}

} // namespace zhidu
