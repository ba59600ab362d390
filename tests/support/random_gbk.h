// Test helper: random GBK-like texts drawn from the characters the text rules treat specially.
#pragma once

#include <random>
#include <string>

namespace zhidu::test {

// Draws texts mixing ASCII letters and punctuation, spaces, CR and LF, full-width forms, the
// marks that standardization maps, Chinese characters (polyphonic ones among them), characters
// whose trail byte is ASCII, bytes outside GB2312 and, at the end, sometimes a lone lead byte.
class RandomGbk {
  public:
    explicit RandomGbk(unsigned seed) : rng_(seed) {}

    std::string Text(int maxChars) {
        std::string out;
        const int n = Below(maxChars + 1);
        for (int i = 0; i < n; ++i)
            out += Character();
        if (Below(8) == 0) out.push_back(static_cast<char>(0x80 + Below(0x7F)));
        return out;
    }

    std::string Character() {
        static const char* const kPieces[] = {
            "a",        "B",        "z",        "Z",        "1",        " ",        "\r",       "\n",
            "\r\n",     ",",        "\"",       "=",        "?",        "\t",       "\xA1\xA1", "\xA3\xAC",
            "\xA1\xA3", "\xA3\xBF", "\xA3\xBA", "\xA1\xB7", "\xA1\xB6", "\xA1\xB0", "\xA1\xB1", "\xA3\xC1",
            "\xA3\xE1", "\xA1\xAB", "\xA1\xEE", "\xA1\xBE", "\xA1\xBF", "\xD6\xD0", "\xB9\xFA", "\xD0\xD0",
            "\xB3\xA4", "\xD6\xD8", "\xC9\xC6", "\xCC\xE1", "\xB1\xBE", "\xCE\xDE", "\xCA\xF7", "\xD8\xBC",
            "\x81\x41", "\x81\x61", "\x81\x0D", "\xD7\xFA", "\xA8\xA2",
        };
        return kPieces[Below(static_cast<int>(std::size(kPieces)))];
    }

    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  private:
    std::mt19937 rng_;
};

} // namespace zhidu::test
