// Answering from the screen, as the window does after the grab: a one-line question picture
// prepared, recognised by Tesseract and matched against the built-in banks, with the recogniser's
// data already loaded (the window loads it while the user drags the first rectangle); and that
// first load on its own.
#include "bank/embedded_banks.h"
#include "commands/load_bank.h"
#include "platform/text_recognition.h"
#include "search/answer_choice.h"
#include "text/entry_format.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace zhidu;

// A 24-pixel and a 14-pixel one-line question of the kept test set.
const char* const kPictures[] = {"q002.png", "q005.png"};

GreyPicture Picture(int index) {
    const std::optional<GreyPicture> picture =
        ReadPictureFile(std::string(ZHIDU_PICTURES) + "/" + kPictures[index]);
    if (!picture) std::abort();
    return *picture;
}

void BM_PictureToAnswer(benchmark::State& state) {
    Bank mainBank, checkBank;
    LoadMainBankText(mainBank, DefaultBank(), false);
    LoadCheckText(checkBank, SecondBank());
    const GreyPicture picture = Picture(static_cast<int>(state.range(0)));
    const std::unique_ptr<TextRecognizer> recognizer = MakeTesseractRecognizer();
    recognizer->Recognize(GreyPicture{});
    for (auto _ : state) {
        const GbkText question = ToStandardForm(recognizer->Recognize(picture).value_or(GbkText()));
        benchmark::DoNotOptimize(FindBestMatches(mainBank, checkBank, question, 10));
    }
    state.SetLabel(std::to_string(picture.width) + "x" + std::to_string(picture.height));
}
BENCHMARK(BM_PictureToAnswer)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_FirstLoad(benchmark::State& state) {
    for (auto _ : state)
        MakeTesseractRecognizer()->Recognize(GreyPicture{});
}
BENCHMARK(BM_FirstLoad)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace

BENCHMARK_MAIN();
