#include "bank/bank.h"

#include "text/entry_format.h"

namespace zhidu {

GbkText MatchKey(std::string_view text) {
    return ToLowerCase(ToHalfWidth(text));
}

void Bank::AppendKeys(const GbkText& line) {
    textKeys_.Append(MatchKey(line));
    pinyinKeys_.Append(MatchKey(PinyinInitials(line)));
    rejoinsAsItself_.push_back(zhidu::RejoinsAsItself(line));
}

void Bank::Append(GbkText line) {
    if (MatchIndex* index = matchIndex_.IfBuilt()) {
        index->Append(line);
        if (index->WantsRebuild()) matchIndex_.Reset();
    }
    AppendKeys(line);
    lines_.push_back(std::move(line));
}

void Bank::RemoveAt(std::size_t i) {
    if (i >= lines_.size()) return;
    if (MatchIndex* index = matchIndex_.IfBuilt()) {
        index->RemoveAt(i, lines_[i]);
        if (index->WantsRebuild()) matchIndex_.Reset();
    }
    const auto at = static_cast<std::ptrdiff_t>(i);
    lines_.erase(lines_.begin() + at);
    textKeys_.RemoveAt(i);
    pinyinKeys_.RemoveAt(i);
    rejoinsAsItself_.erase(rejoinsAsItself_.begin() + at);
}

// A whole new set of lines is indexed again on the next query, not here: loading and replacing
// a bank stay as fast as without best match.
void Bank::Clear() {
    matchIndex_.Reset();
    lines_.clear();
    textKeys_.Clear();
    pinyinKeys_.Clear();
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
        AppendKeys(lines[i]);
    }
    lines_ = std::move(lines);
}

} // namespace zhidu
