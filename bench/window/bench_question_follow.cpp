// Following the question. A look at an unchanged 800x300 rectangle (grab, thumbnail, compare),
// with the share of one core it costs at the watch's interval: with the real grab (which needs an
// X server: run under Xvfb with QT_QPA_PLATFORM=xcb, or it is skipped) and with a supplied picture
// (thumbnail and compare alone). And from a change in the rectangle to the answer shown in the
// real window: the looks that see it change and hold still, the real recogniser, the best match;
// the two intervals the watch waits for stillness come on top (`with_waits_ms`).
#include "bank/embedded_banks.h"
#include "bench/window/window_bench_main.h"
#include "commands/load_bank.h"
#include "ui/answer_options.h"
#include "ui/main_window.h"
#include "ui/question_follow.h"
#include "ui/screen_answer.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <ctime>

namespace {

using namespace zhidu;

constexpr QRect kArea(100, 100, 800, 300);

// Every look finds the same picture, or the picture the caller shows.
class SuppliedArea : public AreaCapture {
  public:
    explicit SuppliedArea(const QImage* shown) : shown_(shown) {}
    std::optional<QImage> GrabArea(QRect) override { return *shown_; }

  private:
    const QImage* shown_;
};

QImage QuestionPicture(const char* name) {
    QImage picture(QStringLiteral(ZHIDU_PICTURES "/") + QString::fromLatin1(name));
    if (picture.isNull()) std::abort();
    return picture;
}

// An unchanged rectangle: a question on a light page, 800x300.
QImage UnchangedArea() {
    QImage area(kArea.size(), QImage::Format_RGB32);
    area.fill(QColor(0xf4, 0xf4, 0xf0));
    QPainter(&area).drawImage(QPoint(20, 120), QuestionPicture("q002.png"));
    return area;
}

double MsPerIteration(const QElapsedTimer& clock, const benchmark::State& state) {
    return static_cast<double>(clock.nsecsElapsed()) / 1e6 / static_cast<double>(state.iterations());
}

double ProcessCpuMs() {
    return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

void BM_LookAtUnchangedArea(benchmark::State& state, bool realGrab) {
    options::RememberRegion(kArea);
    const QImage shown = UnchangedArea();
    ScreenAnswer answer({[](const GbkText&, const ReadCertainty&) {}, [](std::string_view) {},
                         [](std::string_view) {}, [] {}});
    QuestionFollow follow(answer, [](std::string_view) {});
    if (!realGrab) follow.UseCapture(std::make_unique<SuppliedArea>(&shown));
    follow.SetOn(true);
    if (!follow.On()) {
        state.SkipWithError("no area grab here: run under an X server with QT_QPA_PLATFORM=xcb");
        return;
    }
    follow.Look();
    QElapsedTimer clock;
    clock.start();
    const double cpuBefore = ProcessCpuMs();
    for (auto _ : state)
        follow.Look();
    if (answer.Busy()) state.SkipWithError("the unchanged area was read");
    // The processor time of a look over the interval between looks; the wall time too, which on a
    // busy machine also holds the waits for a core (and the X server's part of the grab).
    const double cpuMs = (ProcessCpuMs() - cpuBefore) / static_cast<double>(state.iterations());
    state.counters["core_share_pct"] = 100.0 * cpuMs / QuestionFollow::kLookEveryMs;
    state.counters["wall_share_pct"] = 100.0 * MsPerIteration(clock, state) / QuestionFollow::kLookEveryMs;
}
BENCHMARK_CAPTURE(BM_LookAtUnchangedArea, x11_grab, true)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LookAtUnchangedArea, supplied, false)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Two questions shown in turn, each read and answered in the real window over the built-in banks.
void BM_ChangeToAnswer(benchmark::State& state) {
    options::RememberRegion(kArea);
    QTemporaryDir runDirectory;
    BankStore store;
    store.runDirectory = runDirectory.path().toStdString() + "/";
    LoadMainBankText(store.mainBank, DefaultBank(), false);
    LoadCheckText(store.checkBank, SecondBank());
    MainWindow window(store);
    window.move(kArea.bottomRight() + QPoint(50, 50));
    const QImage questions[] = {QuestionPicture("q002.png"), QuestionPicture("q005.png")};
    QImage shown = questions[1];
    QuestionFollow& follow = window.FollowQuestion();
    follow.UseCapture(std::make_unique<SuppliedArea>(&shown));
    follow.UseInterval(24 * 60 * 60 * 1000);
    follow.SetOn(true);
    follow.Look();
    // The recogniser's data loaded and the banks indexed, as after the first answer.
    window.ScreenAnswers().RecognisePicture(questions[1]);
    (void)QTest::qWaitFor([&] { return !window.ScreenAnswers().Busy(); }, 60000);
    int next = 0;
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state) {
        shown = questions[next];
        next = 1 - next;
        const GbkText before = window.Caption();
        for (int look = 0; look < 3; ++look)
            follow.Look();
        if (!QTest::qWaitFor([&] { return !window.ScreenAnswers().Busy(); }, 60000) ||
            window.Caption() == before) {
            state.SkipWithError("the question was not answered");
            return;
        }
    }
    state.counters["with_waits_ms"] = MsPerIteration(clock, state) + 2.0 * QuestionFollow::kLookEveryMs;
}
BENCHMARK(BM_ChangeToAnswer)->Iterations(6)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // The options go to a folder of the benchmark's own, never the user's.
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    return zhidu::bench::RunWindowBenchmarks(argc, argv);
}
