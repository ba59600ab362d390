#include "text/pinyin_table.h"

#include <cstddef>
#include <cstdlib>
#include <string>

namespace zhidu::embedded {
extern const unsigned char pinyin_table_data[];
extern const std::size_t pinyin_table_size;
} // namespace zhidu::embedded

namespace zhidu {
namespace {

// Splits a toneless syllable into its initial and final parts; y and w count as initials, and a
// syllable without an initial consonant is all initial.
PinyinReading SplitSyllable(std::string_view syllable) {
    for (std::string_view two : {"zh", "ch", "sh"}) {
        if (syllable.substr(0, 2) == two) return {syllable.substr(0, 2), syllable.substr(2)};
    }
    static constexpr std::string_view kSingle = "bpmfdtnlgkhjqxrzcsyw";
    if (!syllable.empty() && kSingle.find(syllable[0]) != std::string_view::npos) {
        return {syllable.substr(0, 1), syllable.substr(1)};
    }
    return {syllable, {}};
}

} // namespace

// The embedded table has one line per code point in order: four hex digits, a tab, and zero to
// three space-separated readings (lower-case ASCII, ü written as v). Lines starting with # are
// comments.
PinyinTable::PinyinTable() {
    const std::string_view data(reinterpret_cast<const char*>(embedded::pinyin_table_data),
                                embedded::pinyin_table_size);
    std::size_t pos = 0;
    while (pos < data.size()) {
        std::size_t end = data.find('\n', pos);
        if (end == std::string_view::npos) end = data.size();
        std::string_view line = data.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() < 5 || line[0] == '#') continue;
        const unsigned long code = std::strtoul(std::string(line.substr(0, 4)).c_str(), nullptr, 16);
        const int index =
            PinyinIndex(static_cast<unsigned char>(code >> 8), static_cast<unsigned char>(code));
        if (index < 0) std::abort(); // a broken table is a build fault
        Entry& entry = entries_[static_cast<std::size_t>(index)];
        std::string_view rest = line.substr(5);
        while (!rest.empty() && entry.count < 3) {
            const std::size_t space = rest.find(' ');
            const std::string_view syllable = rest.substr(0, space);
            rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
            if (syllable.empty()) continue;
            entry.readings[static_cast<std::size_t>(entry.count++)] = SplitSyllable(syllable);
        }
        if (entry.count > 0) {
            const char first = entry.readings[0].initial[0];
            firstLetters_[code & 0xFFFF] = static_cast<char>(first - 'a' + 'A');
        }
    }
}

const PinyinTable& PinyinTable::Instance() {
    static const PinyinTable table;
    return table;
}

int PinyinTable::ReadingCount(int index) const {
    return entries_[static_cast<std::size_t>(index)].count;
}

PinyinReading PinyinTable::Reading(int index, int n) const {
    return entries_[static_cast<std::size_t>(index)].readings[static_cast<std::size_t>(n - 1)];
}

} // namespace zhidu
