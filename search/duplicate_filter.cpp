#include "search/duplicate_filter.h"

#include <string_view>
#include <unordered_map>

namespace zhidu {
namespace {

GbkText ComparisonForm(std::string_view item) { return ToUpperCase(ToHalfWidth(item)); }

TextList ComparisonForms(const TextList& list) {
    TextList forms;
    forms.reserve(list.size());
    for (const GbkText& item : list) forms.push_back(ComparisonForm(item));
    return forms;
}

// The comparison forms of the items that occur at least twice, one per occurrence.
TextList Repeated(const TextList& forms) {
    std::unordered_map<std::string_view, std::size_t> counts;
    counts.reserve(forms.size());
    for (const GbkText& form : forms) ++counts[form];
    TextList repeated;
    for (const GbkText& form : forms) {
        if (counts[form] > 1) repeated.push_back(form);
    }
    return repeated;
}

} // namespace

// Hashing gives what the pairwise filter gives: each distinct value once, at the place of its last
// occurrence.
GbkText RemoveDuplicates(TextList& list, int mode) {
    TextList forms = ComparisonForms(list);
    if (mode == 1) {
        list = Repeated(forms);
        forms = list;
    }
    std::unordered_map<std::string_view, std::size_t> last;
    last.reserve(forms.size());
    for (std::size_t i = 0; i < forms.size(); ++i) last[forms[i]] = i;
    GbkText result;
    for (std::size_t i = 0; i < forms.size(); ++i) {
        if (last[forms[i]] == i) result.append(forms[i]).append("\r\n");
    }
    return result;
}

} // namespace zhidu
