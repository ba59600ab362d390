// The run directory: where the window keeps its record files.
#pragma once

#include "text/gbk_text.h"

namespace zhidu {

// The folder the program keeps its record files in, without a trailing separator: the
// program's own folder when it may write there, otherwise the user's data folder for the
// program (the XDG data home, created when missing).
GbkText QueryRunDirectory();
// Makes QueryRunDirectory() the process's current directory; called once at start-up.
void EnterRunDirectory();

} // namespace zhidu
