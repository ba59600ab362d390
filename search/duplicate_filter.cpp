#include "search/duplicate_filter.h"

#include "text/half_width.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <string_view>
#include <vector>

namespace zhidu {
namespace {

// Whether `text` is its own comparison form: no lower-case letter, no character with a
// half-width form, no lone lead byte at the end.
bool IsComparisonForm(std::string_view text) {
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (!IsLeadByte(b)) {
            if (b >= 'a' && b <= 'z') return false;
            i += 1;
        } else {
            if (i + 1 == size || HalfWidthOf(b, static_cast<unsigned char>(text[i + 1])) != 0) return false;
            i += 2;
        }
    }
    return true;
}

// Comparison forms (half-width, then upper case) of every item. Most items are their own form
// and are viewed where they are; the others are converted into a buffer of their own.
class ComparisonForms {
public:
    explicit ComparisonForms(const TextList& list) {
        forms_.reserve(list.size());
        for (const GbkText& item : list) {
            if (IsComparisonForm(item)) {
                forms_.emplace_back(item);
            } else {
                GbkText& form = converted_.emplace_back();
                AppendHalfWidthUpperCase(form, item);
                forms_.emplace_back(form);
            }
        }
    }
    std::size_t Size() const { return forms_.size(); }
    // Forms never end in a lone lead byte; only a CR LF inside one can change a rejoined list.
    bool AnyCrLf() const {
        return std::any_of(forms_.begin(), forms_.end(),
                           [](std::string_view f) { return f.find("\r\n") != std::string_view::npos; });
    }
    std::string_view Form(std::size_t i) const { return forms_[i]; }

private:
    std::vector<std::string_view> forms_;
    std::deque<GbkText> converted_; // a deque keeps each text where it is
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

// The items become their comparison forms where they stand (a form is never longer than its
// item, so this allocates nothing for the usual item that is already its own form), and the
// survivors are moved down over the dropped ones.
TextList RemoveDuplicateLines(TextList list) {
    for (GbkText& item : list) {
        if (IsComparisonForm(item)) continue;
        GbkText form;
        AppendHalfWidthUpperCase(form, item);
        item = std::move(form);
    }
    const ComparisonForms forms(list); // views of the items, each now its own form
    const std::vector<std::size_t> group = GroupEqualForms(forms);
    const bool anyCrLf = forms.AnyCrLf(); // before the moves below leave the views behind
    std::vector<std::size_t> last(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) last[group[i]] = i;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (last[group[i]] != i) continue;
        if (kept != i) list[kept] = std::move(list[i]);
        ++kept;
    }
    list.resize(kept);
    return anyCrLf ? RejoinLines(std::move(list)) : list;
}

} // namespace zhidu
