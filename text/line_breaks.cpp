#include "text/line_breaks.h"

#include <cstring>

namespace zhidu {

void LineBreakScan::Feed(std::string_view piece) {
    if (piece.empty()) return;
    crLf_ = crLf_ || (endsInCr_ && piece.front() == '\n') || piece.find(kLineEnd) != std::string_view::npos;
    lf_ = lf_ || std::memchr(piece.data(), '\n', piece.size()) != nullptr;
    cr_ = cr_ || std::memchr(piece.data(), '\r', piece.size()) != nullptr;
    endsInCr_ = piece.back() == '\r';
}

LineBreak LineBreakScan::Result() const {
    if (crLf_) return LineBreak::CrLf;
    if (lf_) return LineBreak::Lf;
    return cr_ ? LineBreak::Cr : LineBreak::CrLf;
}

LineBreak LineBreakOf(std::string_view text) {
    LineBreakScan scan;
    scan.Feed(text);
    return scan.Result();
}

GbkText WithCrLfLineEnds(GbkText text) {
    const LineBreak lineBreak = LineBreakOf(text);
    if (lineBreak == LineBreak::CrLf) return text;
    const std::string_view end = lineBreak == LineBreak::Lf ? "\n" : "\r";
    GbkText out;
    out.reserve(text.size() + text.size() / 16);
    std::size_t from = 0;
    // FindText is 1-based and steps over double-byte characters, so a trail byte is never taken for
    // a line end; `from` always follows a whole character.
    for (TextPos at; (at = FindText(text, end, static_cast<TextPos>(from) + 1)) != -1;) {
        const auto hit = static_cast<std::size_t>(at - 1);
        out.append(text, from, hit - from).append(kLineEnd);
        from = hit + 1;
    }
    out.append(text, from);
    return out;
}

} // namespace zhidu
