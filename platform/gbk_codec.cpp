#include "platform/gbk_codec.h"

#include "platform/gbk_unicode.h"

namespace zhidu {
namespace {

// Writes each character of a GBK text as one UTF-16 code unit from `d` on; a byte that is not valid
// GBK as its escape.
struct QCharTarget {
    QChar* d;

    void Ascii(unsigned char b) { *d++ = QChar(static_cast<char16_t>(b)); }
    void Pair(char16_t u, unsigned char, unsigned char) { *d++ = QChar(u); }
    void Invalid(unsigned char b) { *d++ = QChar(static_cast<char16_t>(kByteEscapeBase + b)); }
};

GbkText ToGbk(const QString& text, Unmappable unmappable, std::size_t& outside) {
    const QStringView units(text);
    return Utf16ToGbk(std::u16string_view(units.utf16(), static_cast<std::size_t>(units.size())), outside, unmappable,
                      ByteEscapes::Bytes);
}

} // namespace

QString GbkToQString(std::string_view gbk) {
    QString out(static_cast<qsizetype>(gbk.size()), Qt::Uninitialized);
    QCharTarget target{out.data()};
    DecodeGbk(gbk, target);
    out.truncate(target.d - out.constData());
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
