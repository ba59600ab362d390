// The web engine's sandbox, which keeps a hostile page away from the user's files, is never
// switched off: what would switch it off from outside the program is removed before the engine
// starts.
#pragma once

#include <string>
#include <vector>

namespace zhidu {

// Removes QTWEBENGINE_DISABLE_SANDBOX from the environment, and from QTWEBENGINE_CHROMIUM_FLAGS
// every switch that turns the sandbox off (--no-sandbox and its kin, --single-process, which
// draws pages inside the program itself); returns what it removed, for the error stream. The
// engine reads its switches from that variable alone once it is set, so none come from the
// command line.
std::vector<std::string> RemoveSandboxSwitches();

} // namespace zhidu
