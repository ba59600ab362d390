// Internal to platform/: what the services that take a file name share with the numbered files.
#pragma once

#include "platform/files.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <string_view>

namespace zhidu::detail {

// True when one of the program's open file numbers holds the file with this device and inode.
bool HeldByOpenFile(dev_t device, ino_t inode);

// What lstat finds at a local path, through FileIo: Missing only when a failure says that nothing
// is there (NamesNoFile); any other failure is Unknown, with `error` set.
Existence LookUp(const std::string& path, struct stat& st, FileError& error);

// The folder part of a local path: "." for a bare name, "/" for a name in the root.
inline std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// An array, not a pointer to a literal: its address is one in every file, so a note can be told
// by it.
inline constexpr char kWildcardNote[] = "a file name may not hold * or ?";

// '*' and '?' are ASCII below 0x40, so they are never the trail byte of a GBK character.
inline bool HasWildcard(std::string_view name) {
    return name.find_first_of("*?") != std::string_view::npos;
}

} // namespace zhidu::detail
