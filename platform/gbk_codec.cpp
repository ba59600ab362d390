#include "platform/gbk_codec.h"

#include "platform/gbk_unicode.h"

namespace zhidu {
namespace {

constexpr char16_t kEscapeBase = 0xDC00;
constexpr char kUnmappable = '?';

bool IsEscape(char16_t u) {
    return u >= kEscapeBase + 0x80 && u <= kEscapeBase + 0xFF;
}

// `text` as GBK; a character GBK cannot hold (a surrogate pair counts as one) is counted in
// `outside` and becomes '?' or is left out.
GbkText ToGbk(const QString& text, Unmappable unmappable, std::size_t& outside) {
    GbkText out;
    out.reserve(static_cast<std::size_t>(text.size()) * 2);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text.at(i).unicode();
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
        } else if (IsEscape(u)) {
            out.push_back(static_cast<char>(u - kEscapeBase));
        } else if (const std::uint16_t code = UnitToGbkPair(u); code != 0) {
            out.push_back(static_cast<char>(code >> 8));
            out.push_back(static_cast<char>(code & 0xFF));
        } else {
            if (QChar::isHighSurrogate(u) && i + 1 < n && text.at(i + 1).isLowSurrogate()) ++i;
            ++outside;
            if (unmappable == Unmappable::Replace) out.push_back(kUnmappable);
        }
    }
    return out;
}

} // namespace

QString GbkToQString(std::string_view gbk) {
    QString out(static_cast<qsizetype>(gbk.size()), Qt::Uninitialized);
    QChar* d = out.data();
    const auto* p = reinterpret_cast<const unsigned char*>(gbk.data());
    const std::size_t n = gbk.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            *d++ = QChar(static_cast<char16_t>(b));
            ++i;
        } else if (const char16_t u = i + 1 < n ? GbkPairToUnit(b, p[i + 1]) : 0; u != 0) {
            *d++ = QChar(u);
            i += 2;
        } else {
            *d++ = QChar(static_cast<char16_t>(kEscapeBase + b));
            ++i;
        }
    }
    out.truncate(d - out.constData());
    return out;
}

GbkText QStringToGbk(const QString& text) {
    // A character outside GBK becomes '?', as the platform's own conversion to the ANSI code page
    // does.
    std::size_t outside = 0;
    return ToGbk(text, Unmappable::Replace, outside);
}

GbkText QStringToGbkLeavingOut(const QString& text, std::size_t& leftOut) {
    return ToGbk(text, Unmappable::LeaveOut, leftOut);
}

} // namespace zhidu
