// Text recognition: a picture of text in, the text out. The window and the command-line tool
// hand it grey pictures (a screen region, an image file); tests hand it pictures they drew.
// Whatever the picture, recognition stays within bounds: the recogniser never gets more than
// kMaxPicturePixels (small text is scaled up only as far as that allows) and gives up at a deadline.
#pragma once

#include "text/gbk_text.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zhidu {

// One byte per pixel, row after row, 0 black to 255 white.
struct GreyPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// The most pixels a picture may have, before and after its preparation. A whole 1920×1080 screen
// is 2 million. Tesseract's layout analysis, which its deadline cannot stop, takes seconds on
// 4 million pixels of noise and grows faster than the picture; scaled up without a bound, a
// striped picture of 7 KB took 4.8 GB.
inline constexpr std::int64_t kMaxPicturePixels = 4'000'000;
// How long the recogniser may take over one picture; a screen question takes a fraction of a second.
inline constexpr std::chrono::milliseconds kRecognitionDeadline{5000};

enum class RecognitionFailure {
    None,
    ModuleMissing, // the recognition module cannot be loaded
    DataMissing,   // Tesseract's simplified-Chinese data is not installed
    TooLarge,      // the picture has more than kMaxPicturePixels pixels
    TimedOut,      // the recogniser gave up at its deadline
};

// A character of a recognised text: its bytes in the text, its box in the picture, and how sure
// the recogniser was of it.
struct RecognisedSymbol {
    std::size_t at = 0;
    std::size_t length = 0; // 0 for a character that GBK cannot hold, left out of the text
    int left = 0;           // the box in the picture's pixels; right and bottom lie outside it
    int top = 0;
    int right = 0;
    int bottom = 0;
    float confidence = 0; // 0 to 100
};

struct Recognition {
    RecognitionFailure failure = RecognitionFailure::None;
    GbkText text;       // the text read, its lines apart (LF); empty after a failure
    std::string reason; // after a failure, why (English, with the loader's own words)
    // The text's characters in order; empty when the recogniser gave none that fit the text.
    std::vector<RecognisedSymbol> symbols{};
};

class TextRecognizer {
  public:
    virtual ~TextRecognizer() = default;
    // The text of `picture`, its lines apart (LF). An empty picture only loads the recogniser and its
    // data. Not safe to call from two threads at once.
    virtual Recognition Recognize(const GreyPicture& picture) = 0;
};

// Tesseract with its simplified-Chinese data. Creating it is cheap: the module and the data load
// on the first Recognize.
std::unique_ptr<TextRecognizer>
MakeTesseractRecognizer(std::chrono::milliseconds deadline = kRecognitionDeadline);

// The text and the symbol lines (see recognition_module.h) that the recogniser gave for a picture
// scaled up `scale` times, in GBK with the characters it cannot hold left out (as in typed and
// copied text, Utf8ToGbkLeavingOut), each symbol placed in the text with its box in the pixels of
// the picture as it was handed in.
Recognition RecognitionOfText(std::string_view utf8, std::string_view symbols, int scale);

// The picture as Tesseract reads it best: dark text on a light ground (a dark ground is turned
// over) and small text scaled up, so that a 14-pixel line reaches the height the recogniser
// was trained on, as far as kMaxPicturePixels allows.
GreyPicture PrepareForRecognition(const GreyPicture& picture);

// The picture file `name` (GBK; PNG, JPEG, BMP, TIFF, PNM) as a grey picture; nullopt with `reason`
// set when it cannot be read: the system's reason, not a regular file, no picture, more than
// kMaxPicturePixels, or the recognition module (which decodes pictures) missing.
std::optional<GreyPicture> ReadPictureFile(std::string_view name, std::string& reason);

} // namespace zhidu
