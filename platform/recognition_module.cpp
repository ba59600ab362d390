// The recognition module: Tesseract's LSTM engine with its simplified-Chinese data, and
// Leptonica's picture reader, behind a small C interface. The programs load it on first use, so
// that neither the window nor the command-line tool loads Tesseract and its libraries at start.
#include "platform/recognition_module.h"

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>

#include <cstdlib>
#include <cstring>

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

char* zhidu_recognition_read(void* engine, const unsigned char* pixels, int width, int height) {
    auto* api = static_cast<tesseract::TessBaseAPI*>(engine);
    api->SetImage(pixels, width, height, 1, width);
    char* text = api->GetUTF8Text();
    api->Clear();
    if (!text) return nullptr;
    char* copy = strdup(text);
    delete[] text;
    return copy;
}

void zhidu_recognition_free(char* text) {
    std::free(text);
}

unsigned char* zhidu_recognition_read_picture(const char* path, int* width, int* height,
                                              long long maxPixels) {
    setMsgSeverity(L_SEVERITY_NONE);
    l_int32 w = 0, h = 0;
    if (pixReadHeader(path, nullptr, &w, &h, nullptr, nullptr, nullptr) != 0) return nullptr;
    if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > maxPixels) return nullptr;
    PIX* read = pixRead(path);
    if (!read) return nullptr;
    PIX* grey = pixConvertTo8(read, 0);
    pixDestroy(&read);
    if (!grey) return nullptr;
    *width = static_cast<int>(pixGetWidth(grey));
    *height = static_cast<int>(pixGetHeight(grey));
    auto* pixels = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(*width) * *height));
    for (int y = 0; pixels && y < *height; ++y) {
        const l_uint32* line = pixGetData(grey) + static_cast<std::size_t>(y) * pixGetWpl(grey);
        for (int x = 0; x < *width; ++x)
            pixels[static_cast<std::size_t>(y) * *width + x] = GET_DATA_BYTE(line, x);
    }
    pixDestroy(&grey);
    return pixels;
}

} // extern "C"
