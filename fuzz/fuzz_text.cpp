// Invariants of the text operations and the entry functions for any bytes (NUL bytes, which no
// text holds, are mapped to 0x01).
#include "bench/reference/text_reference.h"
#include "fuzz/fuzz_check.h"
#include "text/entry_format.h"
#include "text/half_width.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Walks the characters of `text`, calling f(b1, b2, wide) for each whole one.
template <typename F> void ForEachCharacter(const std::string& text, F f) {
    for (std::size_t i = 0; i < text.size();) {
        const auto b1 = static_cast<unsigned char>(text[i]);
        if (b1 < 0x80) {
            f(b1, 0, false);
            i += 1;
        } else {
            // A lead byte at the text's end is passed with trail 0, and i then steps past the
            // size, which still ends the loop.
            const auto b2 = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
            f(b1, b2, true);
            i += 2;
        }
    }
}

// These are the double-byte marks with lead 0xA1 that CheckStandardForm requires standard form
// never to keep.
bool IsStandardMark(unsigned char b1, unsigned char b2) {
    return b1 == 0xA1 && (b2 == 0xA3 || b2 == 0xB6 || b2 == 0xB7 || b2 == 0xB0 || b2 == 0xB1);
}

void CheckStandardForm(const std::string& text) {
    const std::string standard = zhidu::ToStandardForm(text);
    // The fast form must equal the reference one, and applying it again must change nothing.
    FUZZ_CHECK(standard == zhidu::reference::ToStandardForm(text));
    FUZZ_CHECK(zhidu::ToStandardForm(standard) == standard);
    ForEachCharacter(standard, [](unsigned char b1, unsigned char b2, bool wide) {
        // Standard form leaves no ASCII space or lower-case letter, and no wide character that has
        // a half-width counterpart.
        if (!wide) FUZZ_CHECK(b1 != ' ' && !(b1 >= 'a' && b1 <= 'z'));
        if (wide) FUZZ_CHECK(zhidu::HalfWidthOf(b1, b2) == 0 && !IsStandardMark(b1, b2));
    });
}

void CheckBankLine(const std::string& text) {
    // A bank line, unlike standard form, may keep spaces and these marks; only lower-case letters
    // and wide characters with half-width forms are ruled out.
    ForEachCharacter(zhidu::ToBankLine(text), [](unsigned char b1, unsigned char b2, bool wide) {
        if (!wide) FUZZ_CHECK(!(b1 >= 'a' && b1 <= 'z'));
        if (wide) FUZZ_CHECK(zhidu::HalfWidthOf(b1, b2) == 0);
    });
}

void CheckSplit(const std::string& text, const std::string& sought) {
    const zhidu::TextList lines = zhidu::SplitText(text, "\r\n");
    FUZZ_CHECK(lines == zhidu::reference::SplitText(text, "\r\n"));
    std::string joined;
    for (const std::string& line : lines)
        joined += line + "\r\n";
    // Each line plus CR LF rebuilds the text, so at most one CR LF is added, at the end of a text
    // that did not close with one.
    FUZZ_CHECK(joined == text || joined == text + "\r\n");
    FUZZ_CHECK(zhidu::SplitText(text, sought) == zhidu::reference::SplitText(text, sought));
}

void CheckSearch(const std::string& text, const std::string& sought) {
    // Starts of 1, 2 and 5 reach past short texts. Each pass gives ReplaceSubtext the opposite of
    // FindText's fold flag.
    for (zhidu::TextPos start : {0, 1, 2, 5}) {
        for (bool fold : {false, true}) {
            FUZZ_CHECK(zhidu::FindText(text, sought, start, fold) ==
                       zhidu::reference::FindText(text, sought, start, fold));
            FUZZ_CHECK(zhidu::ReplaceSubtext(text, sought, "#", start, -1, !fold) ==
                       zhidu::reference::ReplaceSubtext(text, sought, "#", start, -1, !fold));
        }
    }
}

void CheckKeyAndAnswer(const std::string& text) {
    const std::string key = zhidu::PinyinInitials(text);
    FUZZ_CHECK(key == zhidu::reference::PinyinInitials(text));
    for (char c : key)
        FUZZ_CHECK(c >= 'A' && c <= 'Z');
    // Whatever ExtractAnswer returns must occur somewhere in the text it was taken from.
    FUZZ_CHECK(text.find(zhidu::ExtractAnswer(text)) != std::string::npos);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    for (char& c : bytes) {
        if (c == '\0') c = '\x01';
    }
    // The first byte chooses how much of the rest is the sought text.
    const std::size_t cut = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]) % 5;
    // For example, a first byte of 7 gives cut 2, so bytes 1 and 2 are sought and the text starts
    // at byte 3; an input no longer than cut + 1 bytes gives an empty text.
    const std::string sought = bytes.substr(bytes.empty() ? 0 : 1, cut);
    const std::string text = bytes.size() > cut + 1 ? bytes.substr(cut + 1) : std::string();
    CheckStandardForm(text);
    CheckBankLine(text);
    CheckSplit(text, sought);
    CheckSearch(text, sought);
    CheckKeyAndAnswer(text);
    return 0;
}
