#include "platform/gbk_codec.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>
#include <memory>

namespace zhidu {
namespace {

constexpr char16_t kEscapeBase = 0xDC00;
constexpr char kUnmappable = '?';

bool IsEscape(char16_t u) {
    return u >= kEscapeBase + 0x80 && u <= kEscapeBase + 0xFF;
}

// The double-byte characters whose trip through the GBK converter comes back byte for byte. Only
// the exact round trip counts (the converter's error flags are not relied on). A pair missing here (invalid
// GBK, or one of the few characters that the converter maps to the same code point as another pair) travels
// as two escaped bytes instead.
struct Tables {
    std::array<char16_t, 0x10000> decode{};      // lead << 8 | trail -> UTF-16 code unit, 0 = none
    std::array<std::uint16_t, 0x10000> encode{}; // UTF-16 code unit -> lead << 8 | trail, 0 = none
};

void AddPair(Tables& t, QStringDecoder& decoder, QStringEncoder& encoder, unsigned lead, unsigned trail) {
    const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    const QString decoded = decoder.decode(QByteArrayView(bytes, 2));
    if (decoded.size() != 1) return;
    const char16_t u = decoded.at(0).unicode();
    if (u < 0x80 || QChar::isSurrogate(u) || u == 0xFFFD || t.encode[u] != 0) return;
    const QByteArray back = encoder.encode(decoded);
    if (back != QByteArrayView(bytes, 2)) return;
    const auto code = static_cast<std::uint16_t>(lead << 8 | trail);
    t.decode[code] = u;
    t.encode[u] = code;
}

std::unique_ptr<Tables> BuildTables() {
    auto t = std::make_unique<Tables>();
    QStringDecoder decoder("GBK", QStringConverter::Flag::Stateless);
    QStringEncoder encoder("GBK", QStringConverter::Flag::Stateless);
    if (!decoder.isValid() || !encoder.isValid()) return t; // every byte >= 0x80 is then escaped
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail != 0x7F) AddPair(*t, decoder, encoder, lead, trail);
        }
    }
    return t;
}

const Tables& GetTables() {
    static const std::unique_ptr<Tables> tables = BuildTables();
    return *tables;
}

// Writes the UTF-8 form of `u` (never a surrogate) at `d`; returns the end.
char* WriteUtf8(char* d, char16_t u) {
    if (u < 0x80) {
        *d++ = static_cast<char>(u);
    } else if (u < 0x800) {
        *d++ = static_cast<char>(0xC0 | u >> 6);
        *d++ = static_cast<char>(0x80 | (u & 0x3F));
    } else {
        *d++ = static_cast<char>(0xE0 | u >> 12);
        *d++ = static_cast<char>(0x80 | (u >> 6 & 0x3F));
        *d++ = static_cast<char>(0x80 | (u & 0x3F));
    }
    return d;
}

// Writes the UTF-8 form of GBK text `gbk` at `d`, at most 3 bytes for every 2 bytes of input (1
// for each single byte); a byte that is not valid GBK goes to `invalid`, which writes it. Returns the end.
template <class Invalid>
char* WriteGbkAsUtf8(char* d, std::string_view gbk, Invalid invalid) {
    const Tables& t = GetTables();
    const auto* p = reinterpret_cast<const unsigned char*>(gbk.data());
    const std::size_t n = gbk.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned b = p[i];
        if (b < 0x80) {
            *d++ = static_cast<char>(b);
            ++i;
        } else if (const char16_t u = i + 1 < n ? t.decode[b << 8 | p[i + 1]] : 0; u != 0) {
            d = WriteUtf8(d, u);
            i += 2;
        } else {
            *d++ = invalid(static_cast<char>(b));
            ++i;
        }
    }
    return d;
}

std::size_t MaxUtf8Size(std::string_view gbk) {
    return gbk.size() + gbk.size() / 2 + 1;
}

} // namespace

QString GbkToQString(std::string_view gbk) {
    const Tables& t = GetTables();
    QString out(static_cast<qsizetype>(gbk.size()), Qt::Uninitialized);
    QChar* d = out.data();
    const auto* p = reinterpret_cast<const unsigned char*>(gbk.data());
    const std::size_t n = gbk.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned b = p[i];
        if (b < 0x80) {
            *d++ = QChar(static_cast<char16_t>(b));
            ++i;
        } else if (const char16_t u = i + 1 < n ? t.decode[b << 8 | p[i + 1]] : 0; u != 0) {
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
    const Tables& t = GetTables();
    GbkText out;
    out.reserve(static_cast<std::size_t>(text.size()) * 2);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text.at(i).unicode();
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
        } else if (IsEscape(u)) {
            out.push_back(static_cast<char>(u - kEscapeBase));
        } else if (const std::uint16_t code = t.encode[u]; code != 0) {
            out.push_back(static_cast<char>(code >> 8));
            out.push_back(static_cast<char>(code & 0xFF));
        } else {
            // A character outside GBK (a surrogate pair counts as one) becomes '?', as the
            // platform's own conversion to the ANSI code page does.
            if (QChar::isHighSurrogate(u) && i + 1 < n && text.at(i + 1).isLowSurrogate()) ++i;
            out.push_back(kUnmappable);
        }
    }
    return out;
}

void AppendGbkAsUtf8(std::string& out, std::string_view gbk) {
    const std::size_t old = out.size();
    out.resize(old + MaxUtf8Size(gbk));
    char* const end = WriteGbkAsUtf8(out.data() + old, gbk, [](char) { return kUnmappable; });
    out.resize(static_cast<std::size_t>(end - out.data()));
}

QByteArray GbkToLocalPath(std::string_view gbkName) {
    // Characters go out as UTF-8; invalid GBK bytes go out as they are, so that every distinct
    // valid name gets a distinct path.
    QByteArray out(static_cast<qsizetype>(MaxUtf8Size(gbkName)), Qt::Uninitialized);
    char* const end = WriteGbkAsUtf8(out.data(), gbkName, [](char b) { return b; });
    out.truncate(end - out.constData());
    return out;
}

} // namespace zhidu
