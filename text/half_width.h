// The full-width characters that have a one-byte half-width form.
#pragma once

namespace zhidu {

// The single byte the double-byte character (b1, b2) becomes in half-width form, or 0 when the
// character stays as it is.
constexpr unsigned char HalfWidthOf(unsigned char b1, unsigned char b2) {
    if (b1 == 0xA3) return (b2 >= 0xA1 && b2 <= 0xFE) ? static_cast<unsigned char>(b2 - 0x80) : 0;
    if (b1 != 0xA1) return 0;
    switch (b2) {
    case 0xA1:
        return 0x20; // full-width space
    case 0xAB:
        return 0x7E; // ～
    case 0xEE:       // ☆
    case 0xEF:
        return 0x2A; // ★
    default:
        return 0;
    }
}

} // namespace zhidu
