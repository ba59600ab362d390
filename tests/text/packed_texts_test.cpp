// The packed texts against a vector of strings: long runs of inserts, replacements and removals
// anywhere, enough to reclaim the buffer many times, leave the same rows in the same order.
#include "text/packed_texts.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace zhidu {
namespace {

void ExpectSameRows(const PackedTexts& packed, const std::vector<std::string>& model) {
    ASSERT_EQ(packed.Size(), model.size());
    for (std::size_t row = 0; row < model.size(); ++row)
        ASSERT_EQ(packed.At(row), model[row]) << "row " << row;
}

TEST(PackedTexts, EditsAnywhereKeepEveryRow) {
    std::mt19937 random(7);
    const auto pick = [&](std::size_t size) {
        return std::uniform_int_distribution<std::size_t>(0, size - 1)(random);
    };
    PackedTexts packed;
    std::vector<std::string> model;
    for (int step = 0; step < 20000; ++step) {
        const std::string text(pick(200), static_cast<char>('a' + step % 26));
        const std::size_t action = model.size() < 50 ? 0 : pick(4);
        if (action == 0) {
            const std::size_t row = pick(model.size() + 1);
            packed.Insert(row, text);
            model.insert(model.begin() + static_cast<std::ptrdiff_t>(row), text);
        } else if (action == 1) {
            const std::size_t row = pick(model.size());
            packed.Replace(row, text);
            model[row] = text;
        } else if (action == 2) {
            // A row replaced by another row's own bytes, which the buffer may move meanwhile.
            const std::size_t row = pick(model.size());
            const std::size_t other = pick(model.size());
            packed.Replace(row, packed.At(other));
            model[row] = model[other];
        } else {
            const std::size_t row = pick(model.size());
            packed.Erase(row);
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(row));
        }
    }
    ExpectSameRows(packed, model);
    packed.Append("");
    model.emplace_back();
    ExpectSameRows(packed, model);
    packed.Clear();
    EXPECT_TRUE(packed.Empty());
}

// A list made of another's rows shares its buffer: edits on either side, reclaiming included,
// never show on the other, and neither does an edit of a copy.
TEST(PackedTexts, ASubsetAndItsSourceEditApart) {
    std::vector<std::string> sourceModel;
    for (int i = 0; i < 3000; ++i)
        sourceModel.push_back(std::string(static_cast<std::size_t>(i % 90), static_cast<char>('a' + i % 26)));
    PackedTexts source = PackedTexts::Of(sourceModel);
    std::vector<std::uint32_t> rows;
    std::vector<std::string> subsetModel;
    for (std::uint32_t row = 2999; row >= 3; row -= 3) {
        rows.push_back(row);
        subsetModel.push_back(sourceModel[row]);
    }
    PackedTexts subset = source.Subset(rows);
    const PackedTexts copy = source;
    for (int step = 0; step < 1500; ++step) {
        source.Erase(0);
        sourceModel.erase(sourceModel.begin());
        source.Append("appended");
        sourceModel.emplace_back("appended");
        const std::size_t row = static_cast<std::size_t>(step) % subsetModel.size();
        subset.Replace(row, subset.At((row + 7) % subsetModel.size()));
        subsetModel[row] = subsetModel[(row + 7) % subsetModel.size()];
        if (step % 2 == 0) {
            subset.Erase(0);
            subsetModel.erase(subsetModel.begin());
        }
    }
    ExpectSameRows(source, sourceModel);
    ExpectSameRows(subset, subsetModel);
    EXPECT_EQ(copy.Size(), 3000U);
    EXPECT_EQ(copy.At(2999), std::string(29, 'j'));
}

// A row keeps its size in 24 bits unless the text is longer; around that limit texts keep their
// bytes through appends, inserts, a subset, and the removals that move every row to a new buffer.
TEST(PackedTexts, TextsAroundTheLongestShortSizeKeepTheirBytes) {
    constexpr std::size_t kLimit = (std::size_t{1} << 24) - 1;
    std::vector<std::string> model;
    for (const std::size_t size : {kLimit - 1, kLimit, kLimit + 1, std::size_t{3}})
        model.push_back(std::string(size, static_cast<char>('a' + model.size())));
    model.back().append("\0\xff", 2);
    PackedTexts packed = PackedTexts::Of(model);
    packed.Insert(1, model[2]);
    model.insert(model.begin() + 1, model[2]);
    ExpectSameRows(packed, model);
    const PackedTexts subset = packed.Subset({3, 1, 4});
    ExpectSameRows(subset, {model[3], model[1], model[4]});
    for (const std::size_t row : {0, 0}) {
        packed.Erase(row);
        model.erase(model.begin() + static_cast<std::ptrdiff_t>(row));
    }
    ExpectSameRows(packed, model);
    EXPECT_EQ(packed.TextBytes(), kLimit + kLimit + 1 + 5);
}

std::size_t HeapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// A list made or copied whole takes its bytes once, also with a text so long that its size is kept
// beside it: the room for that size is reserved with the text, so the buffer is never grown, and
// doubled, by the last few bytes.
TEST(PackedTexts, AListWithALongTextTakesItsBytesOnce) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator does not report to mallinfo2";
#endif
    const std::size_t size = std::size_t{1} << 24;
    const std::vector<std::string> texts = {std::string(size, 'a'), "b"};
    std::size_t before = HeapBytes();
    const PackedTexts packed = PackedTexts::Of(texts);
    EXPECT_LT(HeapBytes() - before, size + size / 4);
    before = HeapBytes();
    const PackedTexts copy = packed;
    EXPECT_LT(HeapBytes() - before, size + size / 4);
    ExpectSameRows(copy, texts);
}

} // namespace
} // namespace zhidu
