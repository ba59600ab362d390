// 删除重复, the search that lists the whole bank, 删除题目 (which saves the bank) and the first answer
// to a copied question (which indexes the bank for best match), in the real window over a generated bank: the
// whole command, and the longest time the window went without painting while it ran (from the start of the
// command to its first paint, between two paints, and from the last paint to the end). The same steps without
// any progress report, as the command ran when it never let the window paint, give the time it costs.
#include "bank/bank_store.h"
#include "bank/embedded_banks.h"
#include "bench/support/bank_generator.h"
#include "bench/window/window_bench_main.h"
#include "commands/delete_duplicates.h"
#include "platform/gbk_codec.h"
#include "ui/hit_list.h"
#include "ui/main_window.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

using namespace zhidu;

const TextList& Bank(std::size_t lines) {
    static const TextList bank = bench::GenerateBank(DefaultBank(), lines);
    return bank;
}

// Records when any widget paints, also one made while the command runs.
class PaintClock : public QObject {
  public:
    // `askEveryMs` > 0: a timer asks the window to repaint this often, so the gaps say how long
    // the window could not paint, whether or not anything it shows changed meanwhile.
    explicit PaintClock(QWidget* window = nullptr, int askEveryMs = 0) {
        QApplication::instance()->installEventFilter(this);
        if (askEveryMs > 0) {
            QObject::connect(&asker_, &QTimer::timeout, window, [window] { window->update(); });
            asker_.start(askEveryMs);
        }
        clock_.start();
    }
    ~PaintClock() override { QApplication::instance()->removeEventFilter(this); }
    qint64 longestGapMs() const { return std::max(longest_, clock_.elapsed() - last_); }
    // Where the longest gap began, from the start of the command: the end when the last stretch
    // without a paint is the longest.
    qint64 longestGapStartMs() const { return longest_ >= clock_.elapsed() - last_ ? longestStart_ : last_; }
    int paints() const { return paints_; }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            const qint64 now = clock_.elapsed();
            if (now - last_ > longest_) longestStart_ = last_;
            longest_ = std::max(longest_, now - last_);
            last_ = now;
            ++paints_;
        }
        return false;
    }

  private:
    QTimer asker_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
    qint64 longestStart_ = 0;
    int paints_ = 0;
};

// The window over its own bank, saving into a temporary folder.
struct Window {
    QTemporaryDir runDirectory;
    BankStore store;
    MainWindow window{store};
    Window() {
        store.runDirectory = runDirectory.path().toStdString() + "/";
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
    }
    void Reset(std::size_t lines) {
        store.mainBank.Assign(Bank(lines));
        QApplication::processEvents();
    }
};

// 删除重复.
void PressDeleteDuplicates(Window& w) {
    w.window.DeleteDuplicates();
}

// Enter in the empty search box: the whole bank listed anew.
void SearchEverything(Window& w) {
    w.window.findChild<QLineEdit*>(QStringLiteral("搜索编辑框"))->clear();
    w.window.SearchCommand();
}

// 删除题目 on the first listed line: the bank saved, a million lines.
void DeleteFirstEntry(Window& w) {
    auto* list = w.window.findChild<HitList*>(QStringLiteral("列表框1"));
    list->setCurrentIndex(list->model()->index(0, 0));
    w.window.DeleteEntry();
}

// A copied question answered: the first answer after the bank changed builds its best-match index.
void AnswerFirstQuestion(Window& w) {
    w.window.AnswerQuestion(QStringToGbk(QStringLiteral("3. 独坐幽篁里，下一句是什么？")));
}

// Second argument 0: the paints of what the command changes (the status label's percentage); 1 also asks
// for a repaint every 10 ms: how long the window could not paint at all.
void Command(benchmark::State& state, void (*command)(Window&)) {
    Window w;
    const int askEveryMs = state.range(1) == 0 ? 0 : 10;
    qint64 longestGap = 0;
    qint64 longestGapStart = 0;
    qint64 commandTime = 0;
    int paints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.Reset(static_cast<std::size_t>(state.range(0)));
        state.ResumeTiming();
        PaintClock clock(&w.window, askEveryMs);
        QElapsedTimer commandClock;
        commandClock.start();
        command(w);
        if (clock.longestGapMs() > longestGap) {
            longestGap = clock.longestGapMs();
            longestGapStart = clock.longestGapStartMs();
            commandTime = commandClock.elapsed();
        }
        paints += clock.paints();
    }
    state.counters["longest_gap_ms"] = static_cast<double>(longestGap);
    state.counters["gap_start_ms"] = static_cast<double>(longestGapStart);
    state.counters["of_command_ms"] = static_cast<double>(commandTime);
    state.counters["paints"] = benchmark::Counter(paints, benchmark::Counter::kAvgIterations);
}

// The command's steps with no progress reports: nothing paints until it is over.
void DeleteDuplicatesWithoutYielding(benchmark::State& state) {
    Window w;
    HitListModel& items = w.window.findChild<HitList*>(QStringLiteral("列表框1"))->Items();
    for (auto _ : state) {
        state.PauseTiming();
        w.Reset(static_cast<std::size_t>(state.range(0)));
        state.ResumeTiming();
        w.store.mainBank.Assign(DeleteDuplicates(w.store.mainBank.CopyLines()));
        items.ListBoxClear();
        items.ListBoxAddMany(w.store.mainBank.Lines());
    }
}

BENCHMARK_CAPTURE(Command, DeleteDuplicates, PressDeleteDuplicates)
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Command, DeleteFirstEntry, DeleteFirstEntry)
    ->Args({1000000, 1})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Command, SearchEverything, SearchEverything)
    ->Args({1000000, 1})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Command, AnswerFirstQuestion, AnswerFirstQuestion)
    ->Args({1000000, 1})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(DeleteDuplicatesWithoutYielding)->Arg(1000000)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return zhidu::bench::RunWindowBenchmarks(argc, argv);
}
