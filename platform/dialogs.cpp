/*
 * Keeps the installed Dialogs, falling back to the Qt ones while none is installed, and parses the
 * leading integer of typed text.
 */
#include "platform/dialogs.h"

#include "platform/qt_dialogs.h"

#include <algorithm>
#include <cctype>
#include <climits>

namespace zhidu {
namespace {

Dialogs* installed = nullptr;

} // namespace

Dialogs& Dialogs::Current() {
    return installed != nullptr ? *installed : detail::QtDialogs();
}

void Dialogs::Install(Dialogs* dialogs) {
    installed = dialogs;
}

int LeadingInteger(const GbkText& text) {
    std::size_t i = 0;
    // Positions past the end read as 0, which no loop accepts, so every scan stops at the text's
    // end.
    const auto at = [&](std::size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0; };
    while (at(i) == ' ' || (at(i) >= '\t' && at(i) <= '\r'))
        ++i;
    const bool negative = at(i) == '-';
    if (at(i) == '-' || at(i) == '+') ++i;
    // Values beyond the int range stop at its ends.
    long long value = 0;
    for (; std::isdigit(at(i)) != 0; ++i)
        value = std::min(value * 10 + (at(i) - '0'), 1LL << 32);
    return static_cast<int>(std::clamp<long long>(negative ? -value : value, INT_MIN, INT_MAX));
}

} // namespace zhidu
