#include "platform/input_decoding.h"

#include "platform/gbk_codec.h"

#include <QStringDecoder>

#include <algorithm>

namespace zhidu {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

// True for well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF) that
// holds at least one multi-byte character.
bool IsMultiByteUtf8(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    bool multiByte = false;
    for (std::size_t i = 0; i < n;) {
        const unsigned lead = p[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        char32_t code = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, code = lead & 0x07;
        } else {
            return false;
        }
        if (n - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            code = code << 6 | (p[i + k] & 0x3F);
        }
        if (length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) return false;
        if (length == 4 && (code < 0x10000 || code > 0x10FFFF)) return false;
        multiByte = true;
        i += length;
    }
    return multiByte;
}

// A surrogate without its partner becomes U+FFFD, so that it is replaced like any other
// character outside GBK (the codec would otherwise take some of them for escaped bytes).
void ReplaceLoneSurrogates(QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            text[i] = QChar::ReplacementCharacter;
        }
    }
}

DecodedInput ToGbk(QStringDecoder::Encoding encoding, std::string_view bytes) {
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    // NUL and 0x1A end the text as they do in a GBK file; in GBK neither byte can be part of a
    // double-byte character, so cutting here equals cutting the converted bytes.
    const auto end = std::find_if(text.cbegin(), text.cend(),
                                  [](QChar c) { return c.unicode() == 0x00 || c.unicode() == 0x1A; });
    text.truncate(end - text.cbegin());
    ReplaceLoneSurrogates(text);
    DecodedInput out{QStringToGbk(text), 0, true};
    // Only the unmappable characters turn into a '?' that was not there before.
    const auto marks = static_cast<std::size_t>(std::count(out.text.begin(), out.text.end(), '?'));
    out.replaced = marks - static_cast<std::size_t>(text.count(QLatin1Char('?')));
    return out;
}

} // namespace

InputText DecodeInputBytes(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Bom)) return {{}, ToGbk(QStringDecoder::Utf8, bytes.substr(kUtf8Bom.size()))};
    if (bytes.starts_with(kUtf16LeBom)) return {{}, ToGbk(QStringDecoder::Utf16LE, bytes.substr(kUtf16LeBom.size()))};
    if (bytes.starts_with(kUtf16BeBom)) return {{}, ToGbk(QStringDecoder::Utf16BE, bytes.substr(kUtf16BeBom.size()))};
    if (IsMultiByteUtf8(bytes)) return {{}, ToGbk(QStringDecoder::Utf8, bytes)};
    return {bytes.substr(0, TextLengthBeforeEndMark(bytes)), std::nullopt};
}

DecodedInput DecodeInputFile(ByteBuffer raw) {
    InputText input = DecodeInputBytes(raw);
    if (input.converted) return std::move(*input.converted);
    raw.resize(input.gbk.size());
    return {std::move(raw), 0, false};
}

DecodedInput ReadInputText(FileNumber file) {
    return DecodeInputFile(ReadRawBytes(file));
}

} // namespace zhidu
