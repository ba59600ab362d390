// Test helper: settings in a folder of the test program's own, so that no test reads the user's
// options or leaves its own behind, and the options of a first start for a test that asks for them.
#pragma once

#include "tests/support/temp_dir.h"

#include <QSettings>

#include <cstdlib>

namespace zhidu::test {

inline const bool kOwnSettings = [] {
    static TempDir folder;
    setenv("XDG_CONFIG_HOME", folder.Path().c_str(), 1);
    return true;
}();

// Every test that derives from this starts from the options of a first start: cleared before the
// window is built, which reads them.
struct FirstStartOptions {
    FirstStartOptions() { QSettings(QStringLiteral("zhidu"), QStringLiteral("zhidu")).clear(); }
};

} // namespace zhidu::test
