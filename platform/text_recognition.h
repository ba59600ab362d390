// Text recognition: a picture of text in, the text out. The window and the command-line tool
// hand it grey pictures (a screen region, an image file); tests hand it pictures they drew.
#pragma once

#include "text/gbk_text.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zhidu {

// One byte per pixel, row after row, 0 black to 255 white.
struct GreyPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

class TextRecognizer {
  public:
    virtual ~TextRecognizer() = default;
    // The text of `picture` as GBK, its lines apart (LF); nullopt when the recogniser
    // cannot run (its language data is missing). Not safe to call from two threads at once.
    virtual std::optional<GbkText> Recognize(const GreyPicture& picture) = 0;
};

// Tesseract with its simplified-Chinese data. Creating it is cheap: the library loads its data
// on the first Recognize.
std::unique_ptr<TextRecognizer> MakeTesseractRecognizer();

// The picture as Tesseract reads it best: dark text on a light ground (a dark ground is turned
// over) and small text scaled up, so that a 14-pixel line reaches the height the recogniser
// was trained on.
GreyPicture PrepareForRecognition(const GreyPicture& picture);

// A PNG or JPEG file as a grey picture; nullopt when it cannot be read, is no picture, or is
// larger than kMaxPicturePixels.
std::optional<GreyPicture> ReadPictureFile(const std::string& localPath);
inline constexpr std::int64_t kMaxPicturePixels = 40'000'000;

} // namespace zhidu
