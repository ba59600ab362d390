#include "bank/bank.h"

namespace zhidu {

void Bank::Append(GbkText line) {
    if (MatchIndex* index = matchIndex_.IfBuilt()) {
        index->Append(line);
        if (index->WantsRebuild()) matchIndex_.Reset();
    }
    if (SearchKeys* keys = searchKeys_.IfBuilt()) keys->Append(line);
    rejoinsAsItself_.push_back(zhidu::RejoinsAsItself(line));
    lines_.push_back(std::move(line));
}

void Bank::Reserve(std::size_t lines) {
    lines_.reserve(lines);
    rejoinsAsItself_.reserve(lines);
}

void Bank::RemoveAt(std::size_t i) {
    if (i >= lines_.size()) return;
    if (MatchIndex* index = matchIndex_.IfBuilt()) {
        index->RemoveAt(i, lines_[i]);
        if (index->WantsRebuild()) matchIndex_.Reset();
    }
    const auto at = static_cast<std::ptrdiff_t>(i);
    lines_.erase(lines_.begin() + at);
    if (SearchKeys* keys = searchKeys_.IfBuilt()) keys->RemoveAt(i);
    rejoinsAsItself_.erase(rejoinsAsItself_.begin() + at);
}

// A whole new set of lines gets its keys and index again on the next search and query, not here:
// loading and replacing a bank stay as fast as without them.
void Bank::Clear() {
    matchIndex_.Reset();
    searchKeys_.Reset();
    lines_.clear();
    rejoinsAsItself_.clear();
}

TextList Bank::TakeLines() {
    TextList lines = std::move(lines_);
    Clear();
    return lines;
}

void Bank::Assign(TextList lines, const Progress& progress) {
    // A million old lines take a while to free; they go one by one, with pulses in between.
    for (; !lines_.empty(); progress.Pulse())
        lines_.pop_back();
    Clear();
    rejoinsAsItself_.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        progress.Step(i, lines.size());
        rejoinsAsItself_.push_back(zhidu::RejoinsAsItself(lines[i]));
    }
    lines_ = std::move(lines);
}

} // namespace zhidu
