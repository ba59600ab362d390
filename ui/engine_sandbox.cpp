/*
 * Removes from the environment every way of switching the web engine's sandbox off.
 * RemoveSandboxSwitches drops the disabling variable outright, then splits the flags variable into
 * arguments as the engine reads them. It sorts each argument into removed or kept by its switch
 * name and writes the kept ones back, quoted where needed, only when something was removed.
 */
#include "ui/engine_sandbox.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

namespace zhidu {
namespace {

constexpr char kFlagsVariable[] = "QTWEBENGINE_CHROMIUM_FLAGS";
constexpr char kDisableVariable[] = "QTWEBENGINE_DISABLE_SANDBOX";

constexpr std::array<std::string_view, 5> kSandboxOffSwitches = {
    "no-sandbox", "disable-seccomp-filter-sandbox", "disable-namespace-sandbox", "disable-setuid-sandbox",
    "single-process"};

// The arguments in the engine's own reading of the variable: separated by spaces, a double quote
// opening or closing a part that keeps its spaces, the quotes themselves dropped.
std::vector<std::string> SplitFlags(std::string_view flags) {
    std::vector<std::string> arguments;
    std::string argument;
    // inArgument lets a pair of quotes with nothing between them count as one empty argument,
    // while a run of spaces gives none: a  "" b splits into a, an empty argument, and b.
    bool quoted = false, inArgument = false;
    for (const char c : flags) {
        if (c == '"') {
            quoted = !quoted;
            inArgument = true;
        } else if (c == ' ' && !quoted) {
            if (inArgument) arguments.push_back(std::move(argument));
            argument.clear();
            inArgument = false;
        } else {
            argument.push_back(c);
            inArgument = true;
        }
    }
    if (inArgument) arguments.push_back(std::move(argument));
    return arguments;
}

// Chromium takes a switch after "--" or "-", with or without a value after "=".
bool TurnsSandboxOff(std::string_view argument) {
    // Both "--no-sandbox=1" and "-no-sandbox" give the name "no-sandbox"; a word with no dash is
    // compared as it stands.
    argument.remove_prefix(argument.rfind("--", 0) == 0 ? 2 : argument.rfind('-', 0) == 0 ? 1 : 0);
    const std::string_view name = argument.substr(0, argument.find('='));
    return std::find(kSandboxOffSwitches.begin(), kSandboxOffSwitches.end(), name) !=
           kSandboxOffSwitches.end();
}

std::string JoinFlags(const std::vector<std::string>& arguments) {
    std::string flags;
    for (const std::string& argument : arguments) {
        if (!flags.empty()) flags.push_back(' ');
        // An empty argument, or one holding a space, is quoted so that it splits back into one
        // argument.
        const bool quote = argument.empty() || argument.find(' ') != std::string::npos;
        flags += quote ? '"' + argument + '"' : argument;
    }
    return flags;
}

} // namespace

std::vector<std::string> RemoveSandboxSwitches() {
    std::vector<std::string> removed;
    if (const char* disable = std::getenv(kDisableVariable)) {
        removed.push_back(std::string(kDisableVariable) + "=" + disable);
        unsetenv(kDisableVariable);
    }
    const char* flags = std::getenv(kFlagsVariable);
    if (!flags) return removed;
    // before counts only the variable removed above, so the flags are rewritten only when a switch
    // was actually dropped.
    const std::size_t before = removed.size();
    std::vector<std::string> kept;
    for (std::string& argument : SplitFlags(flags))
        (TurnsSandboxOff(argument) ? removed : kept).push_back(std::move(argument));
    if (removed.size() > before) setenv(kFlagsVariable, JoinFlags(kept).c_str(), 1);
    return removed;
}

} // namespace zhidu
