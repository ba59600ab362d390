// The banks the benchmarks run on, each made once per process: the built-in banks as the window
// loads them, and generated main banks of a given size.
#pragma once

#include "bank/embedded_banks.h"
#include "bench/support/bank_generator.h"
#include "commands/load_bank.h"

#include <map>

namespace zhidu::bench {

struct Banks {
    Bank main;
    Bank check;
};

inline const Banks& EmbeddedBanks() {
    static const Banks banks = [] {
        Banks b;
        LoadMainBankText(b.main, DefaultBank(), false);
        LoadCheckText(b.check, SecondBank());
        return b;
    }();
    return banks;
}

inline const Bank& LargeBank(std::size_t lines) {
    static std::map<std::size_t, Bank> banks;
    auto it = banks.find(lines);
    if (it == banks.end()) it = banks.emplace(lines, Bank(GenerateBank(DefaultBank(), lines))).first;
    return it->second;
}

} // namespace zhidu::bench
