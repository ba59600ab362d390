// The search and the duplicate filter: ours against the literal references on the embedded
// banks, and ours alone on generated banks of 100,000 and 1,000,000 lines.
#include "bank/key_column.h"
#include "bench/ratio_main.h"
#include "bench/reference/search_reference.h"
#include "bench/support/bench_banks.h"
#include "search/duplicate_filter.h"
#include "search/search.h"
#include "text/entry_format.h"

#include <benchmark/benchmark.h>

namespace {

using namespace zhidu;

using bench::Banks;
using bench::EmbeddedBanks;
using bench::LargeBank;

// Query 0: two Chinese characters from a line; 1: the first five pinyin letters of a line;
// 2: the help example by initials.
GbkText Query(const Bank& bank, int which) {
    const GbkText line(bank.Line(bank.Size() / 2));
    if (which == 0) return line.substr(4, 4);
    if (which == 1) return PinyinInitials(line).substr(0, 5);
    return "STBWS";
}

void Search(benchmark::State& state) {
    const Banks& banks = EmbeddedBanks();
    const GbkText query = Query(banks.main, static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(SearchBanks(banks.main, banks.check, query, false));
}

void SearchReference(benchmark::State& state) {
    const Banks& banks = EmbeddedBanks();
    const GbkText query = Query(banks.main, static_cast<int>(state.range(0)));
    const TextList main = banks.main.CopyLines();
    const TextList check = banks.check.CopyLines();
    for (auto _ : state) {
        benchmark::DoNotOptimize(reference::SearchCommand(main, check, query, false));
    }
}

void SearchLarge(benchmark::State& state) {
    const Bank& bank = LargeBank(static_cast<std::size_t>(state.range(0)));
    const GbkText query = Query(bank, static_cast<int>(state.range(1)));
    std::size_t hits = 0;
    for (auto _ : state)
        hits = SearchBanks(bank, Bank(), query, false).size();
    state.counters["hits"] = static_cast<double>(hits);
}

// The keys that the first search of a bank makes.
void MakeSearchKeys(benchmark::State& state) {
    const Bank& bank = LargeBank(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildSearchKeys(bank.Lines()));
}

void Filter(benchmark::State& state) {
    const Bank& bank = LargeBank(static_cast<std::size_t>(state.range(0)));
    TextList kept;
    for (auto _ : state) {
        // Untimed: the caller's own list (as a search's hits are) and freeing the last result.
        state.PauseTiming();
        TextList hits = bank.CopyLines();
        kept = TextList();
        state.ResumeTiming();
        kept = RemoveDuplicateLines(std::move(hits));
    }
}

void FilterReference(benchmark::State& state) {
    const Bank& bank = LargeBank(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        TextList lines = bank.CopyLines();
        benchmark::DoNotOptimize(reference::RemoveDuplicates(lines, 0));
    }
}

BENCHMARK(Search)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(SearchReference)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(SearchLarge)->ArgsProduct({{100000, 1000000}, {0, 1, 2}})->Unit(benchmark::kMillisecond);
BENCHMARK(MakeSearchKeys)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(Filter)->Arg(5000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(FilterReference)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

ZHIDU_BENCHMARK_MAIN_WITH_RATIOS()
