// Reading a 50 MB bank file and splitting it into lines, as loading a bank from a file does; and
// the GBK boundary for one hit-list line.
#include "bank/embedded_banks.h"
#include "bench/support/bank_generator.h"
#include "platform/files.h"
#include "platform/gbk_codec.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class BankFile {
  public:
    explicit BankFile(std::size_t bytes) {
        std::string pattern = (std::filesystem::temp_directory_path() / "zhidu-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        folder_ = pattern;
        // Lines of the default bank's characters and shapes, about 47 bytes each with CR LF.
        const std::string text =
            zhidu::bench::JoinBank(zhidu::bench::GenerateBank(zhidu::DefaultBank(), bytes / 47, 11));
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

// A line of the default bank, as the hit list shows one.
std::string HitLine() {
    return zhidu::SplitText(zhidu::DefaultBank(), "\r\n").at(1);
}

// One hit-list line into a QString and back.
void LineToQStringAndBack(benchmark::State& state) {
    const std::string line = HitLine();
    for (auto _ : state) {
        const QString shown = zhidu::GbkToQString(line);
        benchmark::DoNotOptimize(zhidu::QStringToGbk(shown).size());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * line.size()));
}
BENCHMARK(LineToQStringAndBack);

void LineToQString(benchmark::State& state) {
    const std::string line = HitLine();
    for (auto _ : state)
        benchmark::DoNotOptimize(zhidu::GbkToQString(line).size());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(LineToQString);

} // namespace

BENCHMARK_MAIN();
