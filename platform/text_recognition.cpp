// Preparing pictures, and the recogniser over the recognition module, loaded on first use.
#include "platform/text_recognition.h"

#include "platform/gbk_unicode.h"
#include "platform/recognition_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace zhidu {

namespace {

// Text lines lower than this (in pixels) are scaled up to at least this height: 14-pixel screen
// text loses strokes in Tesseract's own thresholding. Larger factors or targets read worse on the
// drawn test set (3.8% of characters wrong at 20 pixels, 4.3% unscaled, 4.8% at 30, 5.3% at 40).
constexpr int kSmallLineHeight = 20;

// The module's functions, or null pointers when it cannot be loaded.
struct RecognitionModule {
    decltype(&zhidu_recognition_open) open = nullptr;
    decltype(&zhidu_recognition_close) close = nullptr;
    decltype(&zhidu_recognition_read) read = nullptr;
    decltype(&zhidu_recognition_free) free = nullptr;
    decltype(&zhidu_recognition_read_picture) readPicture = nullptr;
};

std::filesystem::path ProgramFolder() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
}

// The module is looked for only in the program's own places: next to it (the build tree, where
// tests and benchmarks get a copy) and in lib/zhidu/ beside bin/ once installed.
void* OpenModuleFile() {
    const std::filesystem::path folder = ProgramFolder();
    for (const std::filesystem::path& path :
         {folder / ZHIDU_RECOGNITION_MODULE_NAME, folder / "../lib/zhidu" / ZHIDU_RECOGNITION_MODULE_NAME}) {
        if (void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return handle;
    }
    return nullptr;
}

const RecognitionModule& Module() {
    static const RecognitionModule module = [] {
        RecognitionModule m;
        void* handle = OpenModuleFile();
        if (!handle) return m;
        auto find = [handle](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
        };
        find(m.open, "zhidu_recognition_open");
        find(m.close, "zhidu_recognition_close");
        find(m.read, "zhidu_recognition_read");
        find(m.free, "zhidu_recognition_free");
        find(m.readPicture, "zhidu_recognition_read_picture");
        if (!m.open || !m.close || !m.read || !m.free || !m.readPicture) m = {};
        return m;
    }();
    return module;
}

class TesseractRecognizer : public TextRecognizer {
  public:
    ~TesseractRecognizer() override {
        if (engine_) Module().close(engine_);
    }

    std::optional<GbkText> Recognize(const GreyPicture& picture) override {
        if (!Load()) return std::nullopt;
        if (picture.width <= 0 || picture.height <= 0) return GbkText();
        const GreyPicture prepared = PrepareForRecognition(picture);
        char* utf8 = Module().read(engine_, prepared.pixels.data(), prepared.width, prepared.height);
        if (!utf8) return GbkText();
        std::size_t replaced = 0;
        GbkText text = Utf16ToGbk(Utf8ToUtf16(utf8), replaced);
        Module().free(utf8);
        std::erase(text, '\r'); // lines stay apart: a page's header, question and options are read by line
        return text;
    }

  private:
    // The module and its data load on first use (about 0.15 s).
    bool Load() {
        if (engine_) return true;
        if (failed_) return false;
        engine_ = Module().open ? Module().open() : nullptr;
        failed_ = engine_ == nullptr;
        return !failed_;
    }

    void* engine_ = nullptr;
    bool failed_ = false;
};

bool DarkGround(const GreyPicture& picture) {
    std::uint64_t sum = 0;
    for (std::uint8_t p : picture.pixels)
        sum += p;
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
    auto at = [&in](int x, int y) {
        return static_cast<float>(in.pixels[static_cast<std::size_t>(y) * in.width + x]);
    };
    for (int y = 0; y < out.height; ++y) {
        const float sy = std::max(0.0f, (y + 0.5f) / factor - 0.5f);
        const int y0 = std::min(static_cast<int>(sy), in.height - 1), y1 = std::min(y0 + 1, in.height - 1);
        const float fy = sy - y0;
        for (int x = 0; x < out.width; ++x) {
            const float sx = std::max(0.0f, (x + 0.5f) / factor - 0.5f);
            const int x0 = std::min(static_cast<int>(sx), in.width - 1), x1 = std::min(x0 + 1, in.width - 1);
            const float fx = sx - x0;
            const float top = at(x0, y0) * (1 - fx) + at(x1, y0) * fx;
            const float bottom = at(x0, y1) * (1 - fx) + at(x1, y1) * fx;
            out.pixels[static_cast<std::size_t>(y) * out.width + x] =
                static_cast<std::uint8_t>(top * (1 - fy) + bottom * fy + 0.5f);
        }
    }
    return out;
}

} // namespace

std::unique_ptr<TextRecognizer> MakeTesseractRecognizer() {
    return std::make_unique<TesseractRecognizer>();
}

GreyPicture PrepareForRecognition(const GreyPicture& picture) {
    GreyPicture prepared = picture;
    if (DarkGround(prepared)) {
        for (std::uint8_t& p : prepared.pixels)
            p = static_cast<std::uint8_t>(255 - p);
    }
    const int lineHeight = TallestLine(prepared);
    if (lineHeight > 0 && lineHeight < kSmallLineHeight)
        prepared = ScaleUp(prepared, (kSmallLineHeight + lineHeight - 1) / lineHeight);
    return prepared;
}

std::optional<GreyPicture> ReadPictureFile(const std::string& localPath) {
    if (!Module().readPicture) return std::nullopt;
    GreyPicture picture;
    unsigned char* pixels =
        Module().readPicture(localPath.c_str(), &picture.width, &picture.height, kMaxPicturePixels);
    if (!pixels) return std::nullopt;
    picture.pixels.assign(pixels, pixels + static_cast<std::size_t>(picture.width) * picture.height);
    std::free(pixels);
    return picture;
}

} // namespace zhidu
