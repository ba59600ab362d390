// The fonts of the window, chosen among what Debian installs (fonts-noto-cjk).
#pragma once

namespace zhidu {

// Call once the QApplication exists.
// - "宋体" and "SimSun", which no Linux font answers to, map to the Song-style face Noto Serif CJK,
//   so that the status label draws in a Song face and Chinese never shows as boxes.
// - The default font of every control becomes a 12-pixel CJK face whose Latin letters and digits
//   are half as wide as a Chinese character, as in the 9-point Song face the layout's sizes were
//   made for: "总共3400道" then fits the 60-pixel count label.
void InstallFonts();

} // namespace zhidu
