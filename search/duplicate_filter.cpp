#include "search/duplicate_filter.h"

#include "search/equal_groups.h"
#include "text/half_width.h"

#include <algorithm>
#include <deque>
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
                AppendHalfWidthInCase(form, item, LetterCase::Upper);
                forms_.emplace_back(form);
            }
        }
    }
    std::size_t Size() const { return forms_.size(); }
    std::string_view Form(std::size_t i) const { return forms_[i]; }

  private:
    std::vector<std::string_view> forms_;
    std::deque<GbkText> converted_; // a deque keeps each text where it is
};

// The distinct forms in the order of their last occurrence.
TextList DistinctByLastOccurrence(const ComparisonForms& forms) {
    const EqualGroups groups = GroupEqualTexts(
        forms.Size(), [&forms](std::size_t i) { return forms.Form(i); }, false);
    TextList distinct;
    distinct.reserve(forms.Size());
    for (std::size_t i = 0; i < forms.Size(); ++i) {
        if (groups.IsLastOfItsGroup(i)) distinct.emplace_back(forms.Form(i));
    }
    return distinct;
}

// The forms of the items that occur at least twice, one per occurrence.
TextList Repeated(const ComparisonForms& forms) {
    const EqualGroups groups = GroupEqualTexts(
        forms.Size(), [&forms](std::size_t i) { return forms.Form(i); }, true);
    TextList repeated;
    for (std::size_t i = 0; i < forms.Size(); ++i) {
        if (groups.previous[groups.LastOfGroup(i)] != EqualGroups::kNone)
            repeated.emplace_back(forms.Form(i));
    }
    return repeated;
}

} // namespace

// Hashing gives what comparing every pair gives: each distinct value once, at the place of its
// last occurrence.
GbkText RemoveDuplicates(TextList& list, FilterMode mode) {
    if (mode == FilterMode::RepeatedItems) list = Repeated(ComparisonForms(list));
    GbkText result;
    for (const GbkText& form : DistinctByLastOccurrence(ComparisonForms(list)))
        AppendLine(result, form);
    return result;
}

// The items become their comparison forms where they stand (a form is never longer than its
// item, so this allocates nothing for the usual item that is already its own form), and the
// survivors are moved down over the dropped ones.
TextList RemoveDuplicateLines(TextList list, const Progress& progress) {
    const Progress forming = progress.Phase(0.0, 0.5);
    for (std::size_t i = 0; i < list.size(); ++i) {
        forming.Step(i, list.size());
        GbkText& item = list[i];
        if (IsComparisonForm(item)) continue;
        GbkText form;
        AppendHalfWidthInCase(form, item, LetterCase::Upper);
        item = std::move(form);
    }
    const EqualGroups groups = GroupEqualTexts(
        list.size(), [&list](std::size_t i) { return std::string_view(list[i]); }, false,
        progress.Phase(0.5, 1.0));
    // Forms never end in a lone lead byte; only a CR LF inside one can change a rejoined list.
    const bool anyCrLf = std::any_of(list.begin(), list.end(),
                                     [](const GbkText& f) { return f.find(kLineEnd) != std::string::npos; });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!groups.IsLastOfItsGroup(i)) continue;
        if (kept != i) list[kept] = std::move(list[i]);
        ++kept;
    }
    list.resize(kept);
    if (anyCrLf) return RejoinLines(std::move(list));
    return list; // moved out; a conditional expression would copy it
}

} // namespace zhidu
