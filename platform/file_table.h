// Internal to platform/: what the services that take a file name share with the numbered files.
#pragma once

#include <sys/types.h>

#include <string_view>

namespace zhidu::detail {

// True when one of the program's open file numbers holds the file with this device and inode.
bool HeldByOpenFile(dev_t device, ino_t inode);

// '*' and '?' are ASCII below 0x40, so they are never the trail byte of a GBK character.
inline bool HasWildcard(std::string_view name) {
    return name.find_first_of("*?") != std::string_view::npos;
}

} // namespace zhidu::detail
