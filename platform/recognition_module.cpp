// The recognition module: Tesseract's LSTM engine with its simplified-Chinese data, and
// Leptonica's picture reader, behind a small C interface. The programs load it on first use, so
// that neither the window nor the command-line tool loads Tesseract and its libraries at start.
#include "platform/recognition_module.h"

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

tesseract::TessBaseAPI* OpenEngine() {
    auto* api = new tesseract::TessBaseAPI();
    if (api->Init(nullptr, "chi_sim", tesseract::OEM_LSTM_ONLY) != 0) {
        delete api;
        return nullptr;
    }
    // One uniform block: a question may wrap or carry its options on further lines, and the
    // block mode skips the page-layout analysis that a screen region does not need.
    api->SetPageSegMode(tesseract::PSM_SINGLE_BLOCK);
    // Screen text has no print resolution; saying so silences the guess and its warning.
    api->SetVariable("user_defined_dpi", "96");
    api->SetVariable("debug_file", "/dev/null");
    return api;
}

// The grey pixels of `grey` (8 bits deep) in rows without padding, or null without memory.
unsigned char* CopyPixels(PIX* grey, int width, int height) {
    auto* pixels = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(width) * height));
    for (int y = 0; pixels && y < height; ++y) {
        const l_uint32* line = pixGetData(grey) + static_cast<std::size_t>(y) * pixGetWpl(grey);
        for (int x = 0; x < width; ++x)
            pixels[static_cast<std::size_t>(y) * width + x] = GET_DATA_BYTE(line, x);
    }
    return pixels;
}

// The symbols of the last recognition, as zhidu_recognition_read_within gives them.
std::string SymbolLines(tesseract::TessBaseAPI* api) {
    std::string lines;
    const std::unique_ptr<tesseract::ResultIterator> symbol(api->GetIterator());
    if (!symbol) return lines;
    constexpr auto kLevel = tesseract::RIL_SYMBOL;
    do {
        const std::unique_ptr<char[]> text(symbol->GetUTF8Text(kLevel));
        int left = 0, top = 0, right = 0, bottom = 0;
        if (!text || !symbol->BoundingBox(kLevel, &left, &top, &right, &bottom)) continue;
        lines += std::to_string(left) + ' ' + std::to_string(top) + ' ' + std::to_string(right) + ' ' +
                 std::to_string(bottom) + ' ' + std::to_string(symbol->Confidence(kLevel)) + '\t' +
                 text.get() + '\n';
    } while (symbol->Next(kLevel));
    return lines;
}

} // namespace

extern "C" {

void* zhidu_recognition_open() {
    return OpenEngine();
}

void zhidu_recognition_close(void* engine) {
    auto* api = static_cast<tesseract::TessBaseAPI*>(engine);
    if (!api) return;
    api->End();
    delete api;
}

int zhidu_recognition_read_within(void* engine, const unsigned char* pixels, int width, int height,
                                  int deadlineMs, char** text, char** symbols) {
    auto* api = static_cast<tesseract::TessBaseAPI*>(engine);
    *text = nullptr;
    *symbols = nullptr;
    api->SetImage(pixels, width, height, 1, width);
    // The monitor stops the recognition of words at the deadline; the layout analysis before it
    // cannot be stopped, which is why the pictures handed in are kept small.
    tesseract::ETEXT_DESC monitor;
    monitor.set_deadline_msecs(deadlineMs);
    const bool finished = api->Recognize(&monitor) == 0;
    if (!finished && monitor.deadline_exceeded()) {
        api->Clear();
        return 1;
    }
    char* read = finished ? api->GetUTF8Text() : nullptr;
    if (read) {
        *text = strdup(read);
        delete[] read;
        *symbols = strdup(SymbolLines(api).c_str());
    }
    api->Clear();
    return 0;
}

void zhidu_recognition_free(char* text) {
    std::free(text);
}

int zhidu_recognition_decode_picture(const unsigned char* bytes, std::size_t size, long long maxPixels,
                                     unsigned char** pixels, int* width, int* height) {
    setMsgSeverity(L_SEVERITY_NONE);
    l_int32 format = 0, w = 0, h = 0;
    if (pixReadHeaderMem(bytes, size, &format, &w, &h, nullptr, nullptr, nullptr) != 0 || w <= 0 || h <= 0)
        return 1;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    if (static_cast<long long>(w) * h > maxPixels) return 2;
    PIX* read = pixReadMem(bytes, size);
    if (!read) return 1;
    PIX* grey = pixConvertTo8(read, 0);
    pixDestroy(&read);
    if (!grey) return 1;
    *width = static_cast<int>(pixGetWidth(grey));
    *height = static_cast<int>(pixGetHeight(grey));
    if (static_cast<long long>(*width) * *height > maxPixels) {
        pixDestroy(&grey);
        return 2;
    }
    *pixels = CopyPixels(grey, *width, *height);
    pixDestroy(&grey);
    return *pixels ? 0 : 1;
}

} // extern "C"
