// The one place where GBK texts cross into Qt strings and back. Every NUL-free byte string makes
// the round trip unchanged: bytes that are not valid GBK travel as the lone surrogates
// U+DC00 + byte, which real GBK never produces.
#pragma once

#include "platform/gbk_unicode.h"
#include "text/gbk_text.h"

#include <QString>

namespace zhidu {

QString GbkToQString(std::string_view gbk);
GbkText QStringToGbk(const QString& text);

} // namespace zhidu
