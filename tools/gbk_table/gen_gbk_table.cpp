// Writes the GBK table to standard output: one line "LLTT UUUU" (hexadecimal) for each double-byte
// GBK character whose trip through Qt's GBK converter (ICU) comes back byte for byte, in
// ascending byte order. Only the exact round trip counts; when two pairs decode to the same code
// unit the first one keeps it. Built and run by tools/gen_gbk_table.sh.
#include <QStringDecoder>
#include <QStringEncoder>

#include <array>
#include <cstdio>

int main() {
    QStringDecoder decoder("GBK", QStringConverter::Flag::Stateless);
    QStringEncoder encoder("GBK", QStringConverter::Flag::Stateless);
    if (!decoder.isValid() || !encoder.isValid()) {
        std::fputs("no GBK converter\n", stderr);
        return 1;
    }
    std::array<bool, 0x10000> taken{};
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) continue;
            const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            const QString decoded = decoder.decode(QByteArrayView(bytes, 2));
            if (decoded.size() != 1) continue;
            const char16_t u = decoded.at(0).unicode();
            if (u < 0x80 || QChar::isSurrogate(u) || u == 0xFFFD || taken[u]) continue;
            const QByteArray back = encoder.encode(decoded);
            if (back != QByteArrayView(bytes, 2)) continue;
            taken[u] = true;
            std::printf("%02X%02X %04X\n", lead, trail, static_cast<unsigned>(u));
        }
    }
    return 0;
}
