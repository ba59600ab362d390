#include "commands/batch_review.h"
#include "commands/duplicate_statistics.h"

#include "bench/reference/analysis_reference.h"
#include "tests/support/gbk_literal.h"
#include "tests/support/random_bank.h"

#include <gtest/gtest.h>

namespace zhidu {
namespace {

using test::Gbk;

TEST(DuplicateStatistics, GroupsInTheOrderOfTheLastOccurrence) {
    // Keys AB, CD, AB, EF, CD, AB (安白 is AB, 长短 is CD, 饿饭 is EF); the groups are CD then AB.
    const TextList lines = {Gbk("安白1"), Gbk("长短"),   Gbk("a安，白"),
                            Gbk("饿饭"),  Gbk("长 短2"), Gbk("爱被")};
    const DuplicateReport report = DuplicateStatistics(lines);
    EXPECT_EQ(report.letterList, Gbk("CD\r\nAB\r\n重复题目字母[2]个"));
    EXPECT_EQ(report.duplicateText,
              Gbk("CD\r\n长短\r\n长短2\r\nAB\r\n安白1\r\nA安,白\r\n爱被\r\n重复题目[2]道"));
}

TEST(DuplicateStatistics, NoRepeatsAndTheEmptyKey) {
    EXPECT_EQ(DuplicateStatistics({}).letterList, Gbk("重复题目字母[0]个"));
    EXPECT_EQ(DuplicateStatistics({}).duplicateText, Gbk("重复题目[0]道"));
    const DuplicateReport empty = DuplicateStatistics({"abc", Gbk("中"), "x y"});
    EXPECT_EQ(empty.letterList, Gbk("\r\n重复题目字母[1]个"));
    EXPECT_EQ(empty.duplicateText, Gbk("\r\nABC\r\nXY\r\n重复题目[1]道"));
}

TEST(DuplicateStatistics, MatchesTheLiteralStatisticsOnRandomBanks) {
    test::RandomGbk random(17);
    for (int round = 0; round < 300; ++round) {
        const TextList lines = test::RandomBank(random, random.Below(40));
        const DuplicateReport ours = DuplicateStatistics(lines);
        const reference::DuplicateTexts theirs = reference::DuplicateStatistics(lines);
        ASSERT_EQ(ours.letterList, theirs.letterList);
        ASSERT_EQ(ours.duplicateText, theirs.duplicateText);
    }
}

TEST(BatchReview, StepsThroughTheListAndEnds) {
    BankStore store;
    EXPECT_EQ(StartBatchReview(store, "A\r\nB\r\nC"), 3u);
    EXPECT_EQ(store.batchActive, BatchState::Reviewing);
    EXPECT_EQ(NextBatchItem(store), "A");
    EXPECT_EQ(NextBatchItem(store), "B");
    EXPECT_EQ(store.batchActive, BatchState::Reviewing);
    EXPECT_EQ(NextBatchItem(store), "C");
    EXPECT_EQ(store.batchActive, BatchState::Idle); // the next click loads a new list
    EXPECT_EQ(store.batchPosition, 4);
}

TEST(BatchReview, JumpsAndEmptyLists) {
    BankStore store;
    EXPECT_EQ(StartBatchReview(store, ""), 0u);
    EXPECT_EQ(store.batchActive, BatchState::Idle);
    StartBatchReview(store, "A\r\nB\r\nC\r\nD\r\nE\r\n");
    store.batchPosition = 2;
    EXPECT_EQ(NextBatchItem(store), "B");
    store.batchPosition = 9; // past the end: clicks do nothing, the review stays active
    EXPECT_EQ(NextBatchItem(store), std::nullopt);
    EXPECT_EQ(store.batchActive, BatchState::Reviewing);
    store.batchPosition = 0; // below 1: start again at the first item
    EXPECT_EQ(NextBatchItem(store), "A");
    store.batchPosition = 5;
    EXPECT_EQ(NextBatchItem(store), "E");
    EXPECT_EQ(store.batchActive, BatchState::Idle);
    StartBatchReview(store, "\r\nX");
    EXPECT_EQ(NextBatchItem(store), ""); // an empty item searches with an empty box
}

} // namespace
} // namespace zhidu
