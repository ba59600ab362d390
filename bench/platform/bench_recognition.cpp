// Answering from the screen, as the window does after the grab: a one-line question picture
// prepared, recognised by Tesseract and matched against the built-in banks, with the recogniser's
// data already loaded (the window loads it while the user drags the first rectangle); that first
// load on its own; and the worst pictures the recogniser takes, whose time its bounds keep short.
#include "bank/embedded_banks.h"
#include "commands/load_bank.h"
#include "platform/text_recognition.h"
#include "search/answer_choice.h"
#include "text/entry_format.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>

namespace {

using namespace zhidu;

// A 24-pixel and a 14-pixel one-line question of the kept test set.
const char* const kPictures[] = {"q002.png", "q005.png"};

GreyPicture Picture(int index) {
    std::string reason;
    const std::optional<GreyPicture> picture =
        ReadPictureFile(std::string(ZHIDU_PICTURES) + "/" + kPictures[index], reason);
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
        const GbkText question = ToStandardForm(recognizer->Recognize(picture).text);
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

// The largest picture allowed (kMaxPicturePixels), of one-pixel stripes (the most a picture asks to
// be scaled up) or of noise (the most marks for the page analysis that the deadline cannot stop).
GreyPicture WorstPicture(bool noise) {
    GreyPicture picture{2000, 2000, std::vector<std::uint8_t>(2000 * 2000, 255)};
    std::mt19937 random(7);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] = noise ? static_cast<std::uint8_t>(random()) : (i / 2000 % 2 ? 255 : 0);
    return picture;
}

void BM_WorstPicture(benchmark::State& state) {
    const GreyPicture picture = WorstPicture(state.range(0) == 1);
    const std::unique_ptr<TextRecognizer> recognizer = MakeTesseractRecognizer();
    recognizer->Recognize(GreyPicture{});
    for (auto _ : state)
        benchmark::DoNotOptimize(recognizer->Recognize(picture));
    state.SetLabel(state.range(0) == 1 ? "noise" : "stripes");
}
BENCHMARK(BM_WorstPicture)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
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
