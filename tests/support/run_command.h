// Test helper: a shell command run as a real process, with what it printed and its exit code.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace zhidu::test {

struct CommandResult {
    int exitCode = -1;
    std::string out;
};

// Runs `command` through the shell and reads its standard output to the end.
inline CommandResult RunCommand(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    CommandResult result;
    if (pipe == nullptr) return result;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace zhidu::test
