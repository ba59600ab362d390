/*
 * Keeps a bank's packed lines, its per-line rejoin flags, and any search keys or match index
 * already built in step, index by index. Append and RemoveAt update a built index and built keys
 * in place, along with the flags. Clear and Assign drop the keys and the index, and they are
 * rebuilt from the lines on next use.
 */
#include "bank/bank.h"

namespace zhidu {

TextList Bank::CopyLines(const Progress& progress) const {
    TextList lines;
    lines.reserve(Size());
    for (std::size_t i = 0; i < Size(); ++i) {
        lines.emplace_back(Line(i));
        progress.Step(lines.size(), Size());
    }
    return lines;
}

void Bank::Append(std::string_view line) {
    if (MatchIndex* index = matchIndex_.IfBuilt()) {
        index->Append(line);
        // When an update leaves the index asking for a rebuild, it is dropped and built again from
        // lines_ on the next BestMatchIndex call.
        if (index->WantsRebuild()) matchIndex_.Reset();
    }
    if (SearchKeys* keys = searchKeys_.IfBuilt()) keys->Append(line);
    rejoinsAsItself_.push_back(zhidu::RejoinsAsItself(line));
    lines_.Append(line);
}

void Bank::Reserve(std::size_t lines, std::size_t bytes) {
    lines_.Reserve(lines, bytes);
    rejoinsAsItself_.reserve(lines);
}

void Bank::RemoveAt(std::size_t i) {
    if (i >= lines_.Size()) return;
    if (MatchIndex* index = matchIndex_.IfBuilt()) {
        // The index gets the line's text before lines_.Erase, because erasing invalidates that
        // view.
        index->RemoveAt(i, lines_.At(i));
        if (index->WantsRebuild()) matchIndex_.Reset();
    }
    lines_.Erase(i);
    if (SearchKeys* keys = searchKeys_.IfBuilt()) keys->RemoveAt(i);
    rejoinsAsItself_.erase(rejoinsAsItself_.begin() + static_cast<std::ptrdiff_t>(i));
}

// A whole new set of lines gets its keys and index again on the next search and query, not here:
// loading and replacing a bank stay as fast as without them.
void Bank::Clear() {
    matchIndex_.Reset();
    searchKeys_.Reset();
    lines_.Clear();
    rejoinsAsItself_.clear();
}

TextList Bank::TakeLines() {
    // The copy is made before the bank is cleared, so for a moment both the copy and the bank's
    // lines are in memory.
    TextList lines = CopyLines();
    Clear();
    return lines;
}

void Bank::Assign(const TextList& lines, const Progress& progress) {
    Clear();
    rejoinsAsItself_.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Progress covers only the flag pass, reporting steps 0 to n-1; packing the lines
        // afterwards reports nothing.
        progress.Step(i, lines.size());
        rejoinsAsItself_.push_back(zhidu::RejoinsAsItself(lines[i]));
    }
    lines_ = PackedTexts::Of(lines);
}

} // namespace zhidu
