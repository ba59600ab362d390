/*
 * Builds a web-search address by percent-encoding every byte of the search text, reserved or not,
 * so multi-byte GBK text passes through whole.
 */
#include "search/web_search.h"

namespace zhidu {

GbkText PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    GbkText out;
    out.reserve(text.size() * 3);
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        out.push_back('%');
        // High nibble first, then low: byte 0x2F becomes "%2F".
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 0xF]);
    }
    return out;
}

GbkText WebSearchAddress(std::string_view searchText) {
    return JoinTexts({"https://", kWebSearchHost, "/baidu?word=", PercentEncode(searchText)});
}

} // namespace zhidu
