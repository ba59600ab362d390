// The options of the zhidu-cli commands that answer from the banks: search, match and ocr.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace zhidu::cli {

enum class BankCommand { Search, Match, Ocr };

struct SearchOptions {
    std::optional<std::string> mainFile;
    std::optional<std::string> checkFile;
    bool dedupe = false; // search
    std::size_t top = 5; // match and ocr
    bool gbk = false;
    bool batch = false; // match and ocr
    // What follows the options: the TEXT of search and match, the IMAGE of ocr, the IMAGEs of
    // ocr --batch; match --batch has none.
    std::vector<std::string> operands;
};

// The options and operands of `command`; a Failure, naming the argument, when they do not fit.
SearchOptions ParseSearchOptions(BankCommand command, const std::vector<std::string>& args);

} // namespace zhidu::cli
