/*
 * Parses the arguments of search, match and ocr into SearchOptions in one left-to-right pass.
 * Options are read until the first operand or "--". After that, CheckOperands checks the number of
 * operands against the command. An option the command does not take, or one missing its value,
 * ends in Unexpected.
 */
#include "app/cli_options.h"

#include "app/cli_io.h"

namespace zhidu::cli {
namespace {

const char* CommandName(BankCommand command) {
    switch (command) {
    case BankCommand::Search:
        return "search";
    case BankCommand::Match:
        return "match";
    case BankCommand::Ocr:
        return "ocr";
    }
    // Reached only by a value outside the enum, and it yields an empty name.
    return "";
}

// The number after --top: a whole number from 1 up.
std::size_t ParseTop(const std::string& arg) {
    // Accepting only digits rules out the signs and spaces that stoul would accept. The 9-digit
    // cap keeps the value below 1000000000, so stoul does not go out of range. For example, "0"
    // and "000" are refused, while "007" gives 7.
    if (arg.empty() || arg.size() > 9 || arg.find_first_not_of("0123456789") != std::string::npos ||
        std::stoul(arg) == 0) {
        throw Failure{"--top needs a whole number above 0, not '" + arg + "'"};
    }
    return std::stoul(arg);
}

Failure Unexpected(const std::string& arg) {
    return Failure{"unexpected argument '" + arg + "' (see zhidu-cli --help)"};
}

// Search and match take one TEXT, ocr one IMAGE, ocr --batch one or more, match --batch none (its
// questions come on standard input).
void CheckOperands(BankCommand command, const SearchOptions& options) {
    const std::size_t count = options.operands.size();
    const bool images = command == BankCommand::Ocr;
    // A batch match reads its questions from standard input, so a TEXT such as in "match --batch
    // foo" is refused by name.
    if (command == BankCommand::Match && options.batch) {
        if (count > 0) throw Unexpected(options.operands[0]);
        return;
    }
    if (count == 0) {
        throw Failure{std::string(CommandName(command)) + (images ? " needs an IMAGE" : " needs a TEXT") +
                      " (see zhidu-cli --help)"};
    }
    // Only ocr --batch takes more than one operand; "search a b" fails with "unexpected argument
    // 'b'".
    if (count > 1 && !(images && options.batch)) throw Unexpected(options.operands[1]);
}

} // namespace

SearchOptions ParseSearchOptions(BankCommand command, const std::vector<std::string>& args) {
    const bool answers = command != BankCommand::Search;
    SearchOptions options;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An option that needs a value but comes last falls through to Unexpected; a trailing
        // "--top" gives "unexpected argument '--top'".
        const bool hasValue = i + 1 < args.size();
        // The options come first; "--" ends them, for a TEXT that starts with "--" itself.
        if (optionsEnded || !options.operands.empty() || arg.rfind("--", 0) != 0) {
            options.operands.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--main" && hasValue) {
            options.mainFile = args[++i];
        } else if (arg == "--check" && hasValue) {
            options.checkFile = args[++i];
        } else if (arg == "--dedupe" && !answers) {
            options.dedupe = true;
        } else if (arg == "--top" && answers && hasValue) {
            options.top = ParseTop(args[++i]);
        } else if (arg == "--batch" && answers) {
            options.batch = true;
        } else if (arg == "--gbk") {
            options.gbk = true;
        } else {
            throw Unexpected(arg);
        }
    }
    CheckOperands(command, options);
    return options;
}

} // namespace zhidu::cli
