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
// Whether `folder` (with or without a trailing separator) is the user's data folder for the
// program, where the record files go when the program's own folder cannot hold them.
bool IsDataFolder(std::string_view folder);

// The user's guide installed with the program: docs/使用说明.md in share/doc/zhidu/ beside the program's
// folder (/usr/share/doc/zhidu/ for /usr/bin/zhidu; the build tree keeps a copy there too), as a
// local path and as the file: address a browser opens.
GbkText UserGuidePath();
GbkText UserGuideAddress();

} // namespace zhidu
