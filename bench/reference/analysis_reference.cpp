/*
 * Builds duplicate statistics by the literal method. Each line gets a key from its pinyin
 * initials, and RemoveDuplicates in mode 1 finds the keys that occur more than once. One text
 * lists those keys and another lists every line under the key it yields, and each text ends with a
 * fixed trailer holding the count.
 */
#include "bench/reference/analysis_reference.h"

#include "bench/reference/search_reference.h"
#include "bench/reference/text_reference.h"

namespace zhidu::reference {

DuplicateTexts DuplicateStatistics(const TextList& lines) {
    TextList keys;
    for (std::size_t i = 0; i < lines.size(); ++i)
        keys.push_back(ToLowerCase(ToHalfWidth(PinyinInitials(lines[i]))));
    // Mode 1 returns the repeated keys uppercased, so they compare equal to the uppercase output
    // of PinyinInitials below.
    const TextList repeated = SplitText(RemoveDuplicates(keys, 1), "\r\n");
    const GbkText n = IntToText(static_cast<std::int32_t>(repeated.size()));
    DuplicateTexts out;
    for (const GbkText& key : repeated)
        out.letterList = JoinTexts({out.letterList, key, "\r\n"});
    out.letterList =
        JoinTexts({out.letterList, "\xD6\xD8\xB8\xB4\xCC\xE2\xC4\xBF\xD7\xD6\xC4\xB8[", n, "]\xB8\xF6"});
    for (const GbkText& key : repeated) {
        out.duplicateText = JoinTexts({out.duplicateText, key, "\r\n"});
        for (std::size_t k = 0; k < lines.size(); ++k) {
            if (PinyinInitials(lines[k]) == key) {
                out.duplicateText = JoinTexts({out.duplicateText, ToStandardForm(lines[k]), "\r\n"});
            }
        }
    }
    out.duplicateText = JoinTexts({out.duplicateText, "\xD6\xD8\xB8\xB4\xCC\xE2\xC4\xBF[", n, "]\xB5\xC0"});
    return out;
}

} // namespace zhidu::reference
