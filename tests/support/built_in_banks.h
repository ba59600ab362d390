// Test helper: the two built-in banks as the window loads them at start-up.
#pragma once

#include "bank/embedded_banks.h"
#include "commands/load_bank.h"

namespace zhidu::test {

struct BuiltInBanks {
    Bank main;
    Bank check;
    BuiltInBanks() {
        LoadMainBankText(main, DefaultBank(), false);
        LoadCheckText(check, SecondBank());
    }
};

} // namespace zhidu::test
