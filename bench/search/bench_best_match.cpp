// Best match: one noisy question against the built-in banks and against a generated bank of
// 1,000,000 lines, the index built for such a bank, and an edit that the built index follows.
#include "bench/support/bench_banks.h"
#include "search/answer_choice.h"
#include "tests/support/gbk_literal.h"
#include "tests/support/noisy_questions.h"

#include <benchmark/benchmark.h>

namespace {

using namespace zhidu;

using bench::EmbeddedBanks;
using bench::LargeBank;

// Questions of `bank` as a quiz page shows them, a tenth of their characters misread.
std::vector<GbkText> NoisyQuestions(const Bank& bank, std::size_t count) {
    test::NoisyQuestionMaker maker(16);
    std::vector<GbkText> questions;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view question = QuestionPart(bank.Line(maker.Below(bank.Size())));
        questions.push_back(maker.Prefix() +
                            maker.ReplaceCharacters(maker.FullWidthPunctuation(question), 0.1));
    }
    return questions;
}

void Query(benchmark::State& state, const Bank& main, const Bank& check) {
    const std::vector<GbkText> questions = NoisyQuestions(main, 256);
    benchmark::DoNotOptimize(FindBestMatches(main, check, questions[0], 5)); // builds the indexes
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FindBestMatches(main, check, questions[next], 5));
        next = (next + 1) % questions.size();
    }
}

void BestMatchEmbedded(benchmark::State& state) {
    Query(state, EmbeddedBanks().main, EmbeddedBanks().check);
}

// A whole quiz page as a recognition reads it: a header, a counter, a timer, a type line, the
// question and four options, each reading of it weighed.
void BestMatchPage(benchmark::State& state) {
    const Bank& main = EmbeddedBanks().main;
    const std::string page =
        test::Gbk("唐诗宋词知识挑战赛\n第11/50题\n剩余17秒\n单选题 · 国学\n“春眠不觉晓”是谁写的？\n"
                  "A.李白\nB.孟浩然\nC.杜甫\nD.王维\n提交");
    for (auto _ : state)
        benchmark::DoNotOptimize(ChooseAnswer(main, EmbeddedBanks().check, page, 5));
}

void BestMatchLarge(benchmark::State& state) {
    Query(state, LargeBank(static_cast<std::size_t>(state.range(0))), EmbeddedBanks().check);
}

void BuildIndex(benchmark::State& state) {
    const PackedTexts& lines = state.range(0) == 0
                                   ? EmbeddedBanks().main.Lines()
                                   : LargeBank(static_cast<std::size_t>(state.range(0))).Lines();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const MatchIndex index(lines);
        bytes = index.MemoryBytes();
    }
    state.counters["index_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["bytes_per_line"] = static_cast<double>(bytes) / static_cast<double>(lines.Size());
}

// Removing a line from the middle and appending it again, with the index built.
void EditLarge(benchmark::State& state) {
    Bank bank(LargeBank(static_cast<std::size_t>(state.range(0))).CopyLines());
    benchmark::DoNotOptimize(bank.BestMatchIndex());
    for (auto _ : state) {
        GbkText line(bank.Line(bank.Size() / 2));
        bank.RemoveAt(bank.Size() / 2);
        bank.Append(std::move(line));
    }
}

BENCHMARK(BestMatchEmbedded)->Unit(benchmark::kMicrosecond);
BENCHMARK(BestMatchPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BestMatchLarge)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildIndex)->Arg(0)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(EditLarge)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
