// PackedTexts against a plain list of the same texts, for any sequence of edits, copies, moves and
// subsets of two lists, with texts of every size around the one from which a text's size is stored
// beside it (16 MB). Each input byte is an operation or a text; the large texts are views of one
// string made once, so that they cost a copy each, not a making.
#include "fuzz/fuzz_check.h"
#include "text/packed_texts.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace zhidu {
namespace {

// The first size whose text is stored with its size beside it.
constexpr std::size_t kLongText = (std::size_t{1} << 24) - 1;
// Large texts per input: each one is copied into a list's buffer, and again by each copy of it.
constexpr int kLargeTexts = 1;

const std::string& Large() {
    static const std::string large = [] {
        std::string text(kLongText + 300, '\0');
        for (std::size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<char>(i * 131 + (i >> 9));
        return text;
    }();
    return large;
}

using Model = std::vector<std::string_view>;

// The texts of the input, in order.
class Input {
  public:
    Input(const unsigned char* data, std::size_t size) : bytes_(reinterpret_cast<const char*>(data), size) {}

    bool Done() const { return at_ >= bytes_.size(); }
    unsigned Byte() { return Done() ? 0 : static_cast<unsigned char>(bytes_[at_++]); }

    // A text of up to 31 bytes of the input, or, while the budget lasts, one within a few bytes of
    // the long size, taken at an offset of the large string so that its bytes tell where it came from.
    std::string_view Text() {
        const unsigned shape = Byte();
        if (shape >= 0xF8 && large_ < kLargeTexts) {
            ++large_;
            return std::string_view(Large()).substr(Byte(), kLongText - 4 + (shape & 7));
        }
        const std::size_t length =
            std::min<std::size_t>(shape & 31, bytes_.size() - std::min(at_, bytes_.size()));
        const std::string_view text = bytes_.substr(at_, length);
        at_ += length;
        return text;
    }

  private:
    std::string_view bytes_;
    std::size_t at_ = 0;
    int large_ = 0;
};

bool Same(std::string_view a, std::string_view b, bool whole) {
    if (a.size() != b.size()) return false;
    if (whole || a.size() < 4096) return a == b;
    // A misplaced large text shows in its first and last bytes and in its middle.
    const std::size_t mid = a.size() / 2;
    return a.substr(0, 64) == b.substr(0, 64) && a.substr(a.size() - 64) == b.substr(b.size() - 64) &&
           a.substr(mid, 64) == b.substr(mid, 64);
}

void CheckList(const PackedTexts& list, const Model& model, bool whole) {
    FUZZ_CHECK(list.Size() == model.size() && list.Empty() == model.empty());
    std::size_t bytes = 0;
    std::size_t row = 0;
    for (const std::string_view text : list) {
        FUZZ_CHECK(Same(text, model[row], whole));
        bytes += model[row].size();
        ++row;
    }
    FUZZ_CHECK(row == model.size() && list.TextBytes() == bytes);
}

// One operation on list `a` (and `b`, the other list, for the operations that make one from another).
void Apply(unsigned op, Input& input, PackedTexts& a, Model& ma, PackedTexts& b, Model& mb) {
    const auto row = [&](std::size_t rows) { return input.Byte() % rows; };
    switch (op % 8) {
    case 0: {
        const std::string_view text = input.Text();
        a.Append(text);
        ma.push_back(text);
        break;
    }
    case 1: {
        const std::size_t at = row(ma.size() + 1);
        const std::string_view text = input.Text();
        a.Insert(at, text);
        ma.insert(ma.begin() + static_cast<std::ptrdiff_t>(at), text);
        break;
    }
    case 2:
        if (!ma.empty()) {
            const std::size_t at = row(ma.size());
            const std::string_view text = input.Text();
            a.Replace(at, text);
            ma[at] = text;
        }
        break;
    case 3:
        if (!ma.empty()) {
            const std::size_t at = row(ma.size());
            a.Erase(at);
            ma.erase(ma.begin() + static_cast<std::ptrdiff_t>(at));
        }
        break;
    case 4: {
        std::vector<std::uint32_t> rows;
        Model subset;
        for (unsigned n = input.Byte() % 9; n > 0 && !ma.empty(); --n) {
            rows.push_back(static_cast<std::uint32_t>(row(ma.size())));
            subset.push_back(ma[rows.back()]);
        }
        b = a.Subset(rows);
        mb = subset;
        break;
    }
    case 5:
        b = a;
        mb = ma;
        break;
    case 6:
        b = std::move(a);
        mb = std::exchange(ma, {});
        break;
    case 7:
        a.Clear();
        ma.clear();
        break;
    }
}

} // namespace
} // namespace zhidu

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    using namespace zhidu;
    Input input(data, size);
    std::array<PackedTexts, 2> lists;
    std::array<Model, 2> models;
    for (int ops = 0; !input.Done() && ops < 64; ++ops) {
        const unsigned op = input.Byte();
        const std::size_t a = (op >> 3) & 1;
        Apply(op, input, lists[a], models[a], lists[1 - a], models[1 - a]);
        // Neither list sees the other's changes, whatever they share.
        for (std::size_t i = 0; i < 2; ++i)
            CheckList(lists[i], models[i], false);
    }
    for (std::size_t i = 0; i < 2; ++i)
        CheckList(lists[i], models[i], true);
    return 0;
}
