// The hit list: listing a whole bank at once (one sort), also from packed lines as the window's
// bank holds them, against adding its lines one by one, a single sorted insertion into a long
// list, and scrolling a million rows by a page with a repaint, plain and with a search's matches
// marked.
#include "bank/embedded_banks.h"
#include "bench/ratio_main.h"
#include "bench/support/bank_generator.h"
#include "bench/window/window_bench_main.h"
#include "ui/fonts.h"
#include "ui/hit_list.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>

#include <malloc.h>
#include <map>

namespace {

using namespace zhidu;

const TextList& Lines(std::size_t count) {
    static std::map<std::size_t, TextList> banks;
    auto it = banks.find(count);
    if (it == banks.end()) {
        TextList lines =
            count == 3400 ? SplitText(DefaultBank(), "\r\n") : bench::GenerateBank(DefaultBank(), count);
        it = banks.emplace(count, std::move(lines)).first;
    }
    return it->second;
}

// Bytes the heap has handed out and not got back.
double HeapMegabytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / 1e6;
}

void ListWholeBank(benchmark::State& state) {
    const TextList& lines = Lines(static_cast<std::size_t>(state.range(0)));
    HitListModel model;
    for (auto _ : state) {
        model.ListBoxClear();
        model.ListBoxAddMany(lines);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * lines.size()));
}

// As the window lists its bank: from the bank's packed lines, whose buffer the list shares.
void ListWholePackedBank(benchmark::State& state) {
    const PackedTexts lines = PackedTexts::Of(Lines(static_cast<std::size_t>(state.range(0))));
    HitListModel model;
    for (auto _ : state) {
        model.ListBoxClear();
        model.ListBoxAddMany(lines);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(lines.Size()));
}

void ListWholeBankReference(benchmark::State& state) {
    const TextList& lines = Lines(static_cast<std::size_t>(state.range(0)));
    HitListModel model;
    for (auto _ : state) {
        model.ListBoxClear();
        for (const GbkText& line : lines)
            model.ListBoxAdd(line);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * lines.size()));
}

void AddOneToLongList(benchmark::State& state) {
    const TextList& lines = Lines(static_cast<std::size_t>(state.range(0)));
    HitListModel model;
    model.ListBoxAddMany(lines);
    std::size_t next = 0;
    for (auto _ : state) {
        const int row = model.ListBoxAdd(lines[next++ % lines.size()]);
        state.PauseTiming();
        model.ListBoxDelete(row);
        state.ResumeTiming();
    }
}

// One page down and a synchronous repaint of the visible rows; with argument 1 the rows are drawn
// with the matches of a search for 下一句 marked, which many generated lines hold.
void ScrollMillionRows(benchmark::State& state) {
    const TextList& lines = Lines(1000000);
    HitList list;
    list.resize(500, 280);
    const double before = HeapMegabytes();
    list.Items().ListBoxAddMany(lines);
    state.counters["list_MB"] = HeapMegabytes() - before;
    if (state.range(0) == 1) list.MarkSearch("\xCF\xC2\xD2\xBB\xBE\xE4"); // 下一句
    list.show();
    QApplication::processEvents();
    QScrollBar* bar = list.verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->value() + bar->pageStep() > bar->maximum() ? 0 : bar->value() + bar->pageStep());
        list.viewport()->repaint();
        QApplication::processEvents();
    }
    state.counters["rows_per_page"] = bar->pageStep();
}

BENCHMARK(ListWholeBank)
    ->Arg(3400)
    ->Arg(19999)
    ->Arg(20000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ListWholePackedBank)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(ListWholeBankReference)->Arg(3400)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(AddOneToLongList)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ScrollMillionRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    zhidu::bench::RatioReporter reporter;
    return zhidu::bench::RunWindowBenchmarks(argc, argv, &reporter);
}
