// Test helper: zhidu-cli's commands run in the test process, with what they printed on each stream.
#pragma once

#include "app/cli_commands.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace zhidu::test {

struct CliRun {
    int exitCode = -1;
    std::string out, err;
};

inline std::string ReadAll(std::FILE* stream) {
    std::rewind(stream);
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, stream)) > 0;)
        text.append(buffer, n);
    std::fclose(stream);
    return text;
}

// Runs `args` with `in` as the standard input (or the stream `inStream` when given).
inline CliRun RunInProcess(const std::vector<std::string>& args, std::string_view in = {},
                           std::FILE* inStream = nullptr) {
    std::FILE* input = inStream;
    if (!input) {
        input = std::tmpfile();
        if (!in.empty()) std::fwrite(in.data(), 1, in.size(), input);
        std::rewind(input);
    }
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    CliRun run;
    run.exitCode = RunCli(args, input, out, err);
    if (!inStream) std::fclose(input);
    run.out = ReadAll(out);
    run.err = ReadAll(err);
    return run;
}

} // namespace zhidu::test
