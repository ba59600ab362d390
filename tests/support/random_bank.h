// Test helper: random banks whose lines mix ASCII, full-width forms, Chinese (polyphonic
// characters among them) and empty lines, and include lines that are parts of other lines.
#pragma once

#include "tests/support/random_gbk.h"
#include "text/gbk_text.h"

namespace zhidu::test {

inline TextList RandomBank(RandomGbk& random, int lines, int maxChars = 8) {
    TextList bank;
    for (int i = 0; i < lines; ++i) {
        const int kind = random.Below(10);
        if (kind == 0) {
            bank.emplace_back();
        } else if (kind <= 2 && !bank.empty()) {
            const std::string& other =
                bank[static_cast<std::size_t>(random.Below(static_cast<int>(bank.size())))];
            const int from = random.Below(static_cast<int>(other.size()) + 1);
            const int length = random.Below(static_cast<int>(other.size()) - from + 1);
            bank.push_back(other.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(length)));
        } else if (kind == 3 && !bank.empty()) {
            bank.push_back(bank[static_cast<std::size_t>(random.Below(static_cast<int>(bank.size())))]);
        } else {
            bank.push_back(random.Text(maxChars));
        }
    }
    return bank;
}

} // namespace zhidu::test
