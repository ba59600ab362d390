// Text recognition with Tesseract's LSTM engine and its simplified-Chinese data.
#include "platform/gbk_unicode.h"
#include "platform/text_recognition.h"

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace zhidu {

namespace {

// Text lines lower than this (in pixels) are scaled up to at least this height: 14-pixel screen
// text loses strokes in Tesseract's own thresholding. Larger factors or targets read worse on the
// drawn test set (3.8% of characters wrong at 20 pixels, 4.3% unscaled, 4.8% at 30, 5.3% at 40).
constexpr int kSmallLineHeight = 20;

class TesseractRecognizer : public TextRecognizer {
public:
    ~TesseractRecognizer() override {
        if (api_) api_->End();
    }

    std::optional<GbkText> Recognize(const GreyPicture& picture) override {
        if (!Load()) return std::nullopt;
        if (picture.width <= 0 || picture.height <= 0) return GbkText();
        const GreyPicture prepared = PrepareForRecognition(picture);
        api_->SetImage(prepared.pixels.data(), prepared.width, prepared.height, 1, prepared.width);
        const std::unique_ptr<char[]> utf8(api_->GetUTF8Text());
        api_->Clear();
        if (!utf8) return GbkText();
        std::size_t replaced = 0;
        GbkText text = Utf16ToGbk(Utf8ToUtf16(utf8.get()), replaced);
        std::replace_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
        return text;
    }

private:
    // The data loads on first use (about 0.1 s), so that nobody pays for it who never recognises.
    bool Load() {
        if (api_) return true;
        if (failed_) return false;
        auto api = std::make_unique<tesseract::TessBaseAPI>();
        if (api->Init(nullptr, "chi_sim", tesseract::OEM_LSTM_ONLY) != 0) {
            failed_ = true;
            return false;
        }
        // One uniform block: a question may wrap or carry its options on further lines, and the
        // block mode skips the page-layout analysis that a screen region does not need.
        api->SetPageSegMode(tesseract::PSM_SINGLE_BLOCK);
        // Screen text has no print resolution; saying so silences the guess and its warning.
        api->SetVariable("user_defined_dpi", "96");
        api->SetVariable("debug_file", "/dev/null");
        api_ = std::move(api);
        return true;
    }

    std::unique_ptr<tesseract::TessBaseAPI> api_;
    bool failed_ = false;
};

bool DarkGround(const GreyPicture& picture) {
    std::uint64_t sum = 0;
    for (std::uint8_t p : picture.pixels) sum += p;
    return sum < 128 * picture.pixels.size();
}

// The height of the tallest run of rows that hold dark pixels: the height of a text line.
int TallestLine(const GreyPicture& picture) {
    int tallest = 0, run = 0;
    for (int y = 0; y < picture.height; ++y) {
        const auto row = picture.pixels.begin() + static_cast<std::ptrdiff_t>(y) * picture.width;
        run = std::any_of(row, row + picture.width, [](std::uint8_t p) { return p < 128; }) ? run + 1 : 0;
        tallest = std::max(tallest, run);
    }
    return tallest;
}

// Bilinear scaling by a whole factor.
GreyPicture ScaleUp(const GreyPicture& in, int factor) {
    GreyPicture out{in.width * factor, in.height * factor, {}};
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) {
        const float sy = std::max(0.0f, (y + 0.5f) / factor - 0.5f);
        const int y0 = std::min(static_cast<int>(sy), in.height - 1), y1 = std::min(y0 + 1, in.height - 1);
        const float fy = sy - y0;
        for (int x = 0; x < out.width; ++x) {
            const float sx = std::max(0.0f, (x + 0.5f) / factor - 0.5f);
            const int x0 = std::min(static_cast<int>(sx), in.width - 1), x1 = std::min(x0 + 1, in.width - 1);
            const float fx = sx - x0;
            auto at = [&](int px, int py) { return static_cast<float>(in.pixels[static_cast<std::size_t>(py) * in.width + px]); };
            const float top = at(x0, y0) * (1 - fx) + at(x1, y0) * fx;
            const float bottom = at(x0, y1) * (1 - fx) + at(x1, y1) * fx;
            out.pixels[static_cast<std::size_t>(y) * out.width + x] = static_cast<std::uint8_t>(top * (1 - fy) + bottom * fy + 0.5f);
        }
    }
    return out;
}

} // namespace

std::unique_ptr<TextRecognizer> MakeTesseractRecognizer() { return std::make_unique<TesseractRecognizer>(); }

GreyPicture PrepareForRecognition(const GreyPicture& picture) {
    GreyPicture prepared = picture;
    if (DarkGround(prepared)) {
        for (std::uint8_t& p : prepared.pixels) p = static_cast<std::uint8_t>(255 - p);
    }
    const int lineHeight = TallestLine(prepared);
    if (lineHeight > 0 && lineHeight < kSmallLineHeight)
        prepared = ScaleUp(prepared, (kSmallLineHeight + lineHeight - 1) / lineHeight);
    return prepared;
}

std::optional<GreyPicture> ReadPictureFile(const std::string& localPath) {
    setMsgSeverity(L_SEVERITY_NONE);
    l_int32 width = 0, height = 0;
    if (pixReadHeader(localPath.c_str(), nullptr, &width, &height, nullptr, nullptr, nullptr) != 0) return std::nullopt;
    if (width <= 0 || height <= 0 || static_cast<std::int64_t>(width) * height > kMaxPicturePixels) return std::nullopt;
    PIX* read = pixRead(localPath.c_str());
    if (!read) return std::nullopt;
    PIX* grey = pixConvertTo8(read, 0);
    pixDestroy(&read);
    if (!grey) return std::nullopt;
    GreyPicture picture{static_cast<int>(pixGetWidth(grey)), static_cast<int>(pixGetHeight(grey)), {}};
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
        const l_uint32* line = pixGetData(grey) + static_cast<std::size_t>(y) * pixGetWpl(grey);
        for (int x = 0; x < picture.width; ++x) picture.pixels[static_cast<std::size_t>(y) * picture.width + x] = GET_DATA_BYTE(line, x);
    }
    pixDestroy(&grey);
    return picture;
}

} // namespace zhidu
