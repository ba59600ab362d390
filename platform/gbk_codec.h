// The one place where GBK texts cross into Qt strings and back. Every NUL-free byte string makes
// the round trip unchanged: bytes that are not valid GBK travel as the lone surrogates
// U+DC00 + byte, which real GBK never produces.
#pragma once

#include "text/gbk_text.h"

#include <QString>

namespace zhidu {

QString GbkToQString(std::string_view gbk);
GbkText QStringToGbk(const QString& text);

// The UTF-8 form of a GBK text appended to `out`, without a QString in between; a byte that is
// not valid GBK becomes '?', as GbkToQString(gbk).toUtf8() gives.
void AppendGbkAsUtf8(std::string& out, std::string_view gbk);

// A file name as the operating system spells it (the local 8-bit encoding, UTF-8 here).
QByteArray GbkToLocalPath(std::string_view gbkName);

} // namespace zhidu
