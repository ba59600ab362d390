// The process-wide state of the program.
#pragma once

#include "bank/bank.h"

namespace zhidu {

// Whether the letter-list button loads a list (idle) or searches the list's next item.
enum class BatchState { Idle, Reviewing };

struct BankStore {
    Bank mainBank;  // the working bank, lines in standard form as loaded
    Bank checkBank; // the second bank or a user's check list, lines as read
    TextList batchList;
    int batchPosition = 1; // 1-based position of the next item of the batch review, as the user may type it
    BatchState batchActive = BatchState::Idle;
    GbkText runDirectory; // with a trailing separator; every record file lives there
};

} // namespace zhidu
