// Preparing pictures, and the recogniser over the recognition module, loaded on first use.
#include "platform/text_recognition.h"

#include "platform/gbk_unicode.h"
#include "platform/input_file.h"
#include "platform/program_module.h"
#include "platform/recognition_module.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

namespace zhidu {

namespace {

// Text lines lower than this (in pixels) are scaled up to at least this height: 14-pixel screen
// text loses strokes in Tesseract's own thresholding. Larger factors or targets read worse on the
// drawn test set (3.8% of characters wrong at 20 pixels, 4.3% unscaled, 4.8% at 30, 5.3% at 40).
constexpr int kSmallLineHeight = 20;

// A picture file larger than this holds more pixels than recognition takes, in any format read.
constexpr std::size_t kMaxPictureFileBytes = 64 << 20;

// The module's functions, or null pointers and why when it cannot be loaded.
struct RecognitionModule {
    // Each pointer takes its type from the declaration in recognition_module.h, which the cast in
    // Module() reuses.
    decltype(&zhidu_recognition_open) open = nullptr;
    decltype(&zhidu_recognition_close) close = nullptr;
    decltype(&zhidu_recognition_read_within) read = nullptr;
    decltype(&zhidu_recognition_free) free = nullptr;
    decltype(&zhidu_recognition_decode_picture) decode = nullptr;
    std::string error;
};

// Loads the module once per process. If any of the five functions is missing, all of them are
// reset to null and only `error` remains, so callers test one pointer (open or decode) and never
// use a half-loaded module.
const RecognitionModule& Module() {
    static const RecognitionModule module = [] {
        RecognitionModule m;
        ProgramModule loaded = LoadProgramModule(ZHIDU_RECOGNITION_MODULE_NAME);
        auto find = [&loaded](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(loaded.Find(name));
        };
        find(m.open, "zhidu_recognition_open");
        find(m.close, "zhidu_recognition_close");
        find(m.read, "zhidu_recognition_read_within");
        find(m.free, "zhidu_recognition_free");
        find(m.decode, "zhidu_recognition_decode_picture");
        if (!m.open || !m.close || !m.read || !m.free || !m.decode)
            m = {.error = "cannot load the recognition module: " + loaded.error};
        return m;
    }();
    return module;
}

// Both factors are 64-bit, so int dimensions cannot overflow the product.
bool TooManyPixels(std::int64_t width, std::int64_t height) {
    return width * height > kMaxPicturePixels;
}

std::string TooLargeReason(int width, int height) {
    return "the picture has " + std::to_string(width) + "x" + std::to_string(height) +
           " pixels, more than the " + std::to_string(kMaxPicturePixels) + " that recognition takes";
}

// One symbol line of the module ("left top right bottom confidence\ttext"), its box in the
// pixels of the picture before it was scaled up by `factor`; false when it is not one.
bool ParseSymbol(std::string_view line, int factor, RecognisedSymbol& symbol, std::string_view& utf8) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) return false;
    utf8 = line.substr(tab + 1);
    // Copied into a std::string because sscanf needs a terminated string.
    const std::string numbers(line.substr(0, tab));
    if (std::sscanf(numbers.c_str(), "%d %d %d %d %f", &symbol.left, &symbol.top, &symbol.right,
                    &symbol.bottom, &symbol.confidence) != 5)
        return false;
    // Left and top round down and right and bottom round up, so the box still covers the symbol:
    // with factor 2, "10 20 31 41" becomes 5 10 16 21.
    symbol.left /= factor;
    symbol.top /= factor;
    symbol.right = (symbol.right + factor - 1) / factor;
    symbol.bottom = (symbol.bottom + factor - 1) / factor;
    return true;
}

// The module's symbols placed in `text`, which holds them in their order between white space;
// none when they do not fit it.
std::vector<RecognisedSymbol> SymbolsOf(std::string_view lines, std::string_view text, int factor) {
    // `at` advances through `text` as symbols are matched. A malformed line, including an empty
    // one between two newlines, or a symbol whose bytes differ from the text, drops every symbol.
    // Empty `lines` gives none.
    std::vector<RecognisedSymbol> symbols;
    std::size_t at = 0;
    for (std::size_t begin = 0; begin < lines.size();) {
        std::size_t end = lines.find('\n', begin);
        if (end == std::string_view::npos) end = lines.size();
        RecognisedSymbol symbol;
        std::string_view utf8;
        // Treats a factor of 0 or less as 1, so the division in ParseSymbol never divides by zero.
        if (!ParseSymbol(lines.substr(begin, end - begin), std::max(factor, 1), symbol, utf8)) return {};
        begin = end + 1;
        std::size_t leftOut = 0;
        // A character GBK cannot hold converts to nothing: it matches the empty substring at `at`
        // and gets length 0 without moving on.
        const GbkText gbk = Utf8ToGbkLeavingOut(utf8, leftOut);
        while (at < text.size() && (text[at] == ' ' || text[at] == '\n' || text[at] == '\t'))
            ++at;
        if (text.substr(at, gbk.size()) != gbk) return {};
        symbol.at = at;
        symbol.length = gbk.size();
        at += gbk.size();
        symbols.push_back(symbol);
    }
    return symbols;
}

// Owns one engine handle from the module. A failed load is stored in loadFailure_ and returned on
// every later call without another attempt.
class TesseractRecognizer : public TextRecognizer {
  public:
    explicit TesseractRecognizer(std::chrono::milliseconds deadline) : deadline_(deadline) {}

    ~TesseractRecognizer() override {
        if (engine_) Module().close(engine_);
    }

    Recognition Recognize(const GreyPicture& picture) override {
        if (!Load()) return loadFailure_;
        // After Load, an empty picture returns an empty recognition; this lets callers load the
        // engine ahead of time.
        if (picture.width <= 0 || picture.height <= 0) return {};
        if (TooManyPixels(picture.width, picture.height))
            return {RecognitionFailure::TooLarge, {}, TooLargeReason(picture.width, picture.height)};
        const GreyPicture prepared = PrepareForRecognition(picture);
        char* utf8 = nullptr;
        char* symbols = nullptr;
        // Any non-zero result from the module is reported as the deadline having passed.
        if (Module().read(engine_, prepared.pixels.data(), prepared.width, prepared.height,
                          static_cast<int>(deadline_.count()), &utf8, &symbols) != 0) {
            return {RecognitionFailure::TimedOut,
                    {},
                    "recognition took longer than " + std::to_string(deadline_.count()) +
                        " ms and was stopped"};
        }
        if (!utf8) return {};
        // ScaleUp multiplies the width by a whole factor, so this division recovers it exactly:
        // 300 scaled to 900 gives 3. A null symbol list is read as no symbols.
        Recognition read = RecognitionOfText(utf8, symbols ? symbols : "", prepared.width / picture.width);
        // The buffers are released only after RecognitionOfText has copied the text and the boxes
        // out of them.
        Module().free(utf8);
        Module().free(symbols);
        return read;
    }

  private:
    // The module and its data load on first use (about 0.15 s).
    bool Load() {
        if (engine_) return true;
        // A stored failure keeps later calls from trying the module or its data again.
        if (loadFailure_.failure != RecognitionFailure::None) return false;
        if (!Module().open) {
            loadFailure_ = {RecognitionFailure::ModuleMissing, {}, Module().error};
        } else if (!(engine_ = Module().open())) {
            loadFailure_ = {RecognitionFailure::DataMissing,
                            {},
                            "no Chinese recognition data: install tesseract-ocr-chi-sim"};
        }
        return engine_ != nullptr;
    }

    std::chrono::milliseconds deadline_;
    void* engine_ = nullptr;
    // Its failure stays None until a load fails.
    Recognition loadFailure_;
};

bool DarkGround(const GreyPicture& picture) {
    std::uint64_t sum = 0;
    for (std::uint8_t p : picture.pixels)
        sum += p;
    // Dark when the mean is below 128: pixels 20 and 200 sum to 220, which is below 256. An empty
    // picture compares 0 < 0 and counts as light.
    return sum < 128 * picture.pixels.size();
}

// The height of the tallest run of rows that hold dark pixels: the height of a text line.
int TallestLine(const GreyPicture& picture) {
    int tallest = 0, run = 0;
    for (int y = 0; y < picture.height; ++y) {
        const auto row = picture.pixels.begin() + static_cast<std::ptrdiff_t>(y) * picture.width;
        // A row counts when any pixel is darker than 128. The picture is already inverted when
        // this runs, so text is dark. Rows light, dark, dark, light, dark give 2.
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
        // Each output pixel is mapped to the centre of its source position. With factor 2, rows 0
        // to 3 sample 0 (clamped from -0.25), 0.25, 0.75 and 1.25. The last source row and column
        // repeat at the edge.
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

// Lines stay apart (LF): a page's header, question and options are read line by line.
Recognition RecognitionOfText(std::string_view utf8, std::string_view symbols, int scale) {
    std::size_t leftOut = 0;
    Recognition read{RecognitionFailure::None, Utf8ToGbkLeavingOut(utf8, leftOut), {}};
    // Removing CR turns CRLF line ends into LF before symbols are matched against the text.
    std::erase(read.text, '\r');
    read.symbols = SymbolsOf(symbols, read.text, scale);
    return read;
}

std::unique_ptr<TextRecognizer> MakeTesseractRecognizer(std::chrono::milliseconds deadline) {
    return std::make_unique<TesseractRecognizer>(deadline);
}

GreyPicture PrepareForRecognition(const GreyPicture& picture) {
    GreyPicture prepared = picture;
    if (DarkGround(prepared)) {
        for (std::uint8_t& p : prepared.pixels)
            p = static_cast<std::uint8_t>(255 - p);
    }
    const int lineHeight = TallestLine(prepared);
    // A picture with no dark row (height 0) or with text already tall enough is returned
    // unchanged.
    if (lineHeight <= 0 || lineHeight >= kSmallLineHeight) return prepared;
    // Ceiling of 20 divided by the line height: a 14-pixel line gets factor 2 (28 pixels), a
    // 7-pixel line factor 3.
    int factor = (kSmallLineHeight + lineHeight - 1) / lineHeight;
    // The factor is lowered until the result fits kMaxPicturePixels: 1500×1000 at factor 2 would
    // be 6 million pixels, so it is left unscaled.
    while (factor > 1 &&
           TooManyPixels(std::int64_t{prepared.width} * factor, std::int64_t{prepared.height} * factor))
        --factor;
    return factor > 1 ? ScaleUp(prepared, factor) : prepared;
}

std::optional<GreyPicture> ReadPictureFile(std::string_view name, std::string& reason) {
    FileError error;
    const std::optional<InputFile> file = InputFile::Open(name, &error);
    // The comma operator sets `reason` and returns nullopt in one statement.
    if (!file) return reason = error.Reason(), std::nullopt;
    // The size is checked before the whole file is read into memory.
    if (file->Size() > kMaxPictureFileBytes) {
        reason = "the file has " + std::to_string(file->Size()) +
                 " bytes, more than any picture that recognition takes";
        return std::nullopt;
    }
    std::string bytes(file->Size(), '\0');
    if (file->ReadAt(0, bytes.data(), bytes.size()) != bytes.size())
        return reason = file->ReadError().Reason(), std::nullopt;
    if (!Module().decode) return reason = Module().error, std::nullopt;
    GreyPicture picture;
    unsigned char* pixels = nullptr;
    const int decoded = Module().decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                        kMaxPicturePixels, &pixels, &picture.width, &picture.height);
    // Result 2 means more than kMaxPicturePixels, with the width and height filled in for the
    // message. Any other non-zero result means undecodable.
    if (decoded == 2) return reason = TooLargeReason(picture.width, picture.height), std::nullopt;
    if (decoded != 0)
        return reason = "not a picture that can be read (PNG, JPEG, BMP, TIFF, PNM)", std::nullopt;
    // The module's buffer holds width×height bytes, one grey byte per pixel. It is copied into the
    // picture and then freed.
    picture.pixels.assign(pixels, pixels + static_cast<std::size_t>(picture.width) * picture.height);
    std::free(pixels);
    return picture;
}

} // namespace zhidu
