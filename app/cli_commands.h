// zhidu-cli as a function, so that tests can run its commands in the test process.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace zhidu {

// Runs the command line `args` (without the program name), reading `in` (the questions of a batch),
// printing to `out` and `err`; returns the exit code. Every failure, running out of memory
// included, ends in a message on `err` and code 2.
int RunCli(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err);

} // namespace zhidu
