// Reading a 50 MB bank file and splitting it into lines, as loading a bank from a file does; and
// the GBK boundary for one hit-list line.
#include "platform/files.h"
#include "platform/gbk_codec.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

// Bank lines: Chinese question text with some punctuation and ASCII, "【", an answer, "】", CR LF.
std::string BankLine(std::mt19937& rng) {
    std::string line;
    const int chars = 12 + static_cast<int>(rng() % 30);
    for (int i = 0; i < chars; ++i) {
        if (rng() % 9 == 0) {
            line += rng() % 2 == 0 ? "\xA3\xAC" : "A";
        } else {
            line.push_back(static_cast<char>(0xB0 + rng() % 0x48));
            line.push_back(static_cast<char>(0xA1 + rng() % 0x5E));
        }
    }
    line += "\xA1\xBE";
    line.push_back(static_cast<char>(0xB0 + rng() % 0x48));
    line.push_back(static_cast<char>(0xA1 + rng() % 0x5E));
    return line + "\xA1\xBF\r\n";
}

class BankFile {
public:
    explicit BankFile(std::size_t bytes) {
        std::string pattern = (std::filesystem::temp_directory_path() / "zhidu-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        folder_ = pattern;
        std::mt19937 rng(11);
        std::string text;
        while (text.size() < bytes)
            text += BankLine(rng);
        std::ofstream(Path(), std::ios::binary) << text;
        size_ = text.size();
    }
    ~BankFile() { std::filesystem::remove_all(folder_); }
    std::string Path() const { return folder_ + "/bank.txt"; }
    std::size_t Size() const { return size_; }

private:
    std::string folder_;
    std::size_t size_ = 0;
};

void ReadAndSplitBank(benchmark::State& state) {
    static const BankFile bank(50u << 20);
    std::size_t lines = 0;
    for (auto _ : state) {
        const zhidu::FileNumber f = zhidu::OpenFile(bank.Path());
        const zhidu::TextList list = zhidu::SplitText(zhidu::ReadText(f), "\r\n");
        zhidu::CloseFile(f);
        lines = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bank.Size()));
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(ReadAndSplitBank)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void ReadBank(benchmark::State& state) {
    static const BankFile bank(50u << 20);
    for (auto _ : state) {
        const zhidu::FileNumber f = zhidu::OpenFile(bank.Path());
        benchmark::DoNotOptimize(zhidu::ReadText(f).size());
        zhidu::CloseFile(f);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bank.Size()));
}
BENCHMARK(ReadBank)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One hit-list line into a QString and back.
void LineToQStringAndBack(benchmark::State& state) {
    std::mt19937 rng(3);
    const std::string line = BankLine(rng).substr(0, 50);
    for (auto _ : state) {
        const QString shown = zhidu::GbkToQString(line);
        benchmark::DoNotOptimize(zhidu::QStringToGbk(shown).size());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * line.size()));
}
BENCHMARK(LineToQStringAndBack);

void LineToQString(benchmark::State& state) {
    std::mt19937 rng(3);
    const std::string line = BankLine(rng).substr(0, 50);
    for (auto _ : state)
        benchmark::DoNotOptimize(zhidu::GbkToQString(line).size());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(LineToQString);

} // namespace

BENCHMARK_MAIN();
