// Throughput of the standard form and the pinyin key, ours against the literal references; and
// of the byte searches that scan a large bank.
#include "bench/ratio_main.h"
#include "bench/reference/text_reference.h"
#include "text/byte_search.h"
#include "text/entry_format.h"

#include <benchmark/benchmark.h>

#include <map>
#include <random>
#include <string>

namespace {

// Bank-like lines: Chinese text with ASCII punctuation, a few full-width marks and letters.
std::string MakeBankLike(std::size_t bytes) {
    std::mt19937 rng(3);
    std::string out;
    const char* marks[] = {"\xA3\xAC", "\xA1\xA3", "?", ",", "\xA1\xB6", "\xA1\xB7", " ", "A", "b"};
    while (out.size() < bytes) {
        for (int i = 0; i < 20; ++i) {
            if (rng() % 6 == 0) {
                out += marks[rng() % std::size(marks)];
            } else {
                out.push_back(static_cast<char>(0xB0 + rng() % 0x48));
                out.push_back(static_cast<char>(0xA1 + rng() % 0x5E));
            }
        }
        out += "\xA1\xBE";
        out.push_back(static_cast<char>(0xB0 + rng() % 0x48));
        out.push_back(static_cast<char>(0xA1 + rng() % 0x5E));
        out += "\xA1\xBF\r\n";
    }
    return out;
}

// Lines of any bytes but NUL, 10 to 80 bytes long.
zhidu::TextList MakeRandomGbk(std::size_t bytes) {
    std::mt19937 rng(5);
    zhidu::TextList lines;
    for (std::size_t total = 0; total < bytes;) {
        std::string line(10 + rng() % 71, ' ');
        for (char& c : line)
            c = static_cast<char>(1 + rng() % 255);
        total += line.size();
        lines.push_back(std::move(line));
    }
    return lines;
}

// The functions run once per bank line, as the program calls them.
const zhidu::TextList& Input(int which) {
    static const zhidu::TextList bankLike = zhidu::SplitText(MakeBankLike(1 << 20), "\r\n");
    static const zhidu::TextList random = MakeRandomGbk(1 << 20);
    return which == 0 ? bankLike : random;
}

template <zhidu::GbkText (*Fn)(std::string_view)> void Run(benchmark::State& state) {
    const zhidu::TextList& lines = Input(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (const std::string& line : lines)
        bytes += line.size();
    for (auto _ : state) {
        for (const std::string& line : lines)
            benchmark::DoNotOptimize(Fn(line));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.SetLabel(state.range(0) == 0 ? "bank-like lines" : "random GBK lines");
}

void StandardForm(benchmark::State& s) {
    Run<zhidu::ToStandardForm>(s);
}
void StandardFormReference(benchmark::State& s) {
    Run<zhidu::reference::ToStandardForm>(s);
}
void PinyinKey(benchmark::State& s) {
    Run<zhidu::PinyinInitials>(s);
}
void PinyinKeyReference(benchmark::State& s) {
    Run<zhidu::reference::PinyinInitials>(s);
}

BENCHMARK(StandardForm)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(StandardFormReference)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PinyinKey)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PinyinKeyReference)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A bank-like text of `state.range(0)` MiB that holds none of what the byte searches look for, so
// that each scans it whole.
const std::string& ScannedText(const benchmark::State& state) {
    static std::map<std::int64_t, std::string> texts;
    std::string& text = texts[state.range(0)];
    if (text.empty()) text = MakeBankLike(static_cast<std::size_t>(state.range(0)) << 20);
    return text;
}

// A sought text whose first and last bytes are common in the text: many places to check.
void FindBytesScan(benchmark::State& state) {
    const std::string& text = ScannedText(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(zhidu::FindBytes(text, "\xB0\xA1\xFE\xA2"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void HoldsEitherByteScan(benchmark::State& state) {
    const std::string& text = ScannedText(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(zhidu::HoldsEitherByte(text, '\0', '\x1A'));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

BENCHMARK(FindBytesScan)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(HoldsEitherByteScan)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

} // namespace

ZHIDU_BENCHMARK_MAIN_WITH_RATIOS()
