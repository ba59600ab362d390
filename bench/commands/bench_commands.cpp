// The editing and analysis commands: ours against the literal references where those finish,
// ours alone on generated banks of 1,000,000 lines.
#include "bank/embedded_banks.h"
#include "bench/ratio_main.h"
#include "bench/reference/analysis_reference.h"
#include "bench/reference/search_reference.h"
#include "bench/support/bank_generator.h"
#include "commands/delete_duplicates.h"
#include "commands/duplicate_statistics.h"
#include "commands/entries.h"
#include "commands/load_bank.h"
#include "commands/record_files.h"
#include "commands/symbol_processing.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>

namespace {

using namespace zhidu;

// Arg 0 is the embedded default bank; any other value a generated bank of that many lines with
// one line in five repeated from earlier, so that there is something to delete.
const TextList& Lines(std::int64_t size) {
    static std::map<std::int64_t, TextList> cache;
    auto it = cache.find(size);
    if (it != cache.end()) return it->second;
    TextList lines;
    if (size == 0) {
        lines = SplitText(DefaultBank(), "\r\n");
    } else {
        lines = bench::GenerateBank(DefaultBank(), static_cast<std::size_t>(size));
        for (std::size_t i = 5; i < lines.size(); i += 5)
            lines[i] = lines[i / 3];
    }
    return cache.emplace(size, std::move(lines)).first->second;
}

const Bank& BankOf(std::int64_t size) {
    static std::map<std::int64_t, Bank> cache;
    auto it = cache.find(size);
    if (it == cache.end()) {
        Bank bank;
        bank.Assign(Lines(size));
        it = cache.emplace(size, std::move(bank)).first;
    }
    return it->second;
}

void DeleteDuplicates(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(zhidu::DeleteDuplicates(Lines(state.range(0))));
}
// Every line holds a lone CR in its middle, as lines imported with a lone lead byte before a CR do,
// so that every line may span a line end of the kept text.
void DeleteDuplicatesLinesWithCr(benchmark::State& state) {
    static TextList lines;
    if (lines.empty()) {
        lines = Lines(state.range(0));
        for (GbkText& line : lines)
            line.insert((line.size() / 2) & ~std::size_t{1}, "\r");
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(zhidu::DeleteDuplicates(lines));
}
void DeleteDuplicatesReference(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(reference::DeleteDuplicates(Lines(state.range(0))));
}

void Statistics(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(DuplicateStatistics(Lines(state.range(0))));
}
void StatisticsReference(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(reference::DuplicateStatistics(Lines(state.range(0))));
}

// One entry refused (it is part of the last line, so every line is searched) on a large bank.
void AddEntryRefused(benchmark::State& state) {
    Bank bank = BankOf(state.range(0));
    const GbkText candidate(bank.Line(bank.Size() - 1).substr(2));
    for (auto _ : state)
        benchmark::DoNotOptimize(AddEntryIfNew(bank, candidate));
}

// Finding the line to delete or modify near the end, and removing it.
void FindAndRemoveEntry(benchmark::State& state) {
    Bank bank = BankOf(state.range(0));
    for (auto _ : state) {
        const GbkText text(bank.Line(bank.Size() - 2));
        const auto line = FindEntryLine(bank, text);
        bank.RemoveAt(*line);
        bank.Append(text);
    }
}

void SaveBank(benchmark::State& state) {
    const Bank& bank = BankOf(state.range(0));
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zhidu-bench-save";
    std::filesystem::create_directories(dir);
    const std::string runDirectory = dir.string() + "/";
    std::size_t bytes = 0;
    for (const std::string_view line : bank.Lines())
        bytes += line.size() + 2;
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveMainBank(bank, runDirectory));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    std::filesystem::remove_all(dir);
}

void SymbolProcessing(benchmark::State& state) {
    const GbkText text = bench::JoinBank(Lines(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(SymbolProcessedText(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

BENCHMARK(DeleteDuplicates)->Arg(0)->Arg(20000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(DeleteDuplicatesLinesWithCr)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(DeleteDuplicatesReference)->Arg(0)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Statistics)->Arg(0)->Arg(20000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(StatisticsReference)->Arg(0)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(AddEntryRefused)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(FindAndRemoveEntry)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveBank)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(SymbolProcessing)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

ZHIDU_BENCHMARK_MAIN_WITH_RATIOS()
