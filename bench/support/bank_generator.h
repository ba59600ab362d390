// Large banks for benchmarks, drawn from the default bank's own character and length
// distribution, so that key lengths, hit rates and pinyin letters look like real use.
#pragma once

#include "text/gbk_text.h"

namespace zhidu::bench {

// `lines` bank lines (question【answer】), deterministic for a given seed.
TextList GenerateBank(std::string_view modelBank, std::size_t lines, unsigned seed = 1);

// The lines joined with CR LF after each, as a bank file holds them.
GbkText JoinBank(const TextList& lines);

} // namespace zhidu::bench
