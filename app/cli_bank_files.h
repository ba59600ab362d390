// zhidu-cli's commands that rewrite a bank file into others: normalize, dedupe and stats. A GBK file
// is read in pieces and the output written as it is made, so that memory does not hold the file,
// its lines and the output at once; any other file is converted whole first.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace zhidu::cli {

int Normalize(const std::vector<std::string>& args, std::FILE* err);
int Dedupe(const std::vector<std::string>& args, std::FILE* err);
int Stats(const std::vector<std::string>& args, std::FILE* err);

} // namespace zhidu::cli
