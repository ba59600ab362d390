// The process-wide state of the program.
#pragma once

#include "bank/bank.h"

namespace zhidu {

struct BankStore {
    Bank mainBank;  // the working bank, lines in standard form as loaded
    Bank checkBank; // the second bank or a user's check list, lines as read
    TextList batchList;
    int batchPosition = 1; // 1-based position of the next item of the batch review
    int batchActive = 0;   // non-zero while a batch review is in progress
    GbkText runDirectory;  // with a trailing separator; every record file lives there
};

} // namespace zhidu
