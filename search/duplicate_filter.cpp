#include "search/duplicate_filter.h"

#include <functional>
#include <string_view>
#include <vector>

namespace zhidu {
namespace {

// Comparison forms (half-width, then upper case) of every item, computed in one pass into one
// buffer; `Form(i)` views item i's form.
class ComparisonForms {
public:
    explicit ComparisonForms(const TextList& list) {
        std::size_t total = 0;
        for (const GbkText& item : list) total += item.size();
        bytes_.reserve(total);
        ends_.reserve(list.size());
        for (const GbkText& item : list) {
            AppendHalfWidthUpperCase(bytes_, item);
            ends_.push_back(bytes_.size());
        }
    }
    std::size_t Size() const { return ends_.size(); }
    std::string_view Form(std::size_t i) const {
        const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(bytes_).substr(begin, ends_[i] - begin);
    }

private:
    std::string bytes_;
    std::vector<std::size_t> ends_;
};

// Groups equal forms with an open-addressing table: group[i] is the index of the first item
// whose form equals item i's.
std::vector<std::size_t> GroupEqualForms(const ComparisonForms& forms) {
    const std::size_t n = forms.Size();
    std::size_t capacity = 16;
    while (capacity < 2 * n) capacity *= 2;
    constexpr std::size_t kEmpty = static_cast<std::size_t>(-1);
    std::vector<std::size_t> slots(capacity, kEmpty);
    std::vector<std::size_t> group(n);
    const std::hash<std::string_view> hash;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string_view form = forms.Form(i);
        std::size_t s = hash(form) & (capacity - 1);
        while (slots[s] != kEmpty && forms.Form(slots[s]) != form) s = (s + 1) & (capacity - 1);
        if (slots[s] == kEmpty) slots[s] = i;
        group[i] = slots[s];
    }
    return group;
}

// The distinct forms in the order of their last occurrence.
TextList DistinctByLastOccurrence(const ComparisonForms& forms) {
    const std::vector<std::size_t> group = GroupEqualForms(forms);
    std::vector<std::size_t> last(forms.Size());
    for (std::size_t i = 0; i < forms.Size(); ++i) last[group[i]] = i;
    TextList distinct;
    distinct.reserve(forms.Size());
    for (std::size_t i = 0; i < forms.Size(); ++i) {
        if (last[group[i]] == i) distinct.emplace_back(forms.Form(i));
    }
    return distinct;
}

// The forms of the items that occur at least twice, one per occurrence.
TextList Repeated(const ComparisonForms& forms) {
    const std::vector<std::size_t> group = GroupEqualForms(forms);
    std::vector<std::size_t> count(forms.Size());
    for (std::size_t g : group) ++count[g];
    TextList repeated;
    for (std::size_t i = 0; i < forms.Size(); ++i) {
        if (count[group[i]] > 1) repeated.emplace_back(forms.Form(i));
    }
    return repeated;
}

} // namespace

// Hashing gives what comparing every pair gives: each distinct value once, at the place of its
// last occurrence.
GbkText RemoveDuplicates(TextList& list, int mode) {
    if (mode == 1) list = Repeated(ComparisonForms(list));
    GbkText result;
    for (const GbkText& form : DistinctByLastOccurrence(ComparisonForms(list))) result.append(form).append("\r\n");
    return result;
}

TextList RemoveDuplicateLines(const TextList& list) {
    return RejoinLines(DistinctByLastOccurrence(ComparisonForms(list)));
}

} // namespace zhidu
