#include "platform/gbk_codec.h"

#include "platform/gbk_unicode.h"

namespace zhidu {
namespace {

// Each character of a GBK text as one UTF-16 code unit, written from the position that is the
// state; a byte that is not valid GBK as its escape.
struct QCharTarget {
    static QChar* Ascii(QChar* d, unsigned char b) {
        *d = QChar(static_cast<char16_t>(b));
        return d + 1;
    }
    static QChar* Pair(QChar* d, char16_t u, unsigned char, unsigned char) {
        *d = QChar(u);
        return d + 1;
    }
    static QChar* Invalid(QChar* d, unsigned char b) {
        *d = QChar(static_cast<char16_t>(kByteEscapeBase + b));
        return d + 1;
    }
};

GbkText ToGbk(const QString& text, Unmappable unmappable, std::size_t& outside) {
    const QStringView units(text);
    return Utf16ToGbk(std::u16string_view(units.utf16(), static_cast<std::size_t>(units.size())), outside,
                      unmappable, ByteEscapes::Bytes);
}

} // namespace

QString GbkToQString(std::string_view gbk) {
    QString out(static_cast<qsizetype>(gbk.size()), Qt::Uninitialized);
    const QChar* const end = DecodeGbk(gbk, out.data(), QCharTarget());
    out.truncate(end - out.constData());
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
