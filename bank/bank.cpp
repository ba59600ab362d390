#include "bank/bank.h"

#include "text/entry_format.h"

namespace zhidu {

GbkText MatchKey(std::string_view text) { return ToLowerCase(ToHalfWidth(text)); }

void Bank::AppendKeys(const GbkText& line) {
    textKeys_.push_back(MatchKey(line));
    pinyinKeys_.push_back(MatchKey(PinyinInitials(line)));
    rejoinsAsItself_.push_back(!EndsInLoneLeadByte(line) && FindText(line, "\r\n") == -1);
}

void Bank::Append(GbkText line) {
    AppendKeys(line);
    lines_.push_back(std::move(line));
}

void Bank::RemoveAt(std::size_t i) {
    if (i >= lines_.size()) return;
    const auto at = static_cast<std::ptrdiff_t>(i);
    lines_.erase(lines_.begin() + at);
    textKeys_.erase(textKeys_.begin() + at);
    pinyinKeys_.erase(pinyinKeys_.begin() + at);
    rejoinsAsItself_.erase(rejoinsAsItself_.begin() + at);
}

void Bank::Clear() {
    lines_.clear();
    textKeys_.clear();
    pinyinKeys_.clear();
    rejoinsAsItself_.clear();
}

void Bank::Assign(TextList lines) {
    Clear();
    textKeys_.reserve(lines.size());
    pinyinKeys_.reserve(lines.size());
    rejoinsAsItself_.reserve(lines.size());
    for (const GbkText& line : lines) AppendKeys(line);
    lines_ = std::move(lines);
}

} // namespace zhidu
