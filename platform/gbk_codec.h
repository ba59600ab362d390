// The one place where GBK texts cross into Qt strings and back. Every NUL-free byte string makes
// the round trip unchanged: bytes that are not valid GBK travel as the lone surrogates
// U+DC00 + byte, which real GBK never produces.
#pragma once

#include "platform/gbk_unicode.h"
#include "text/gbk_text.h"

#include <QString>

#include <cstddef>

namespace zhidu {

QString GbkToQString(std::string_view gbk);
// A character that GBK cannot hold becomes '?' (a surrogate pair counts as one character).
GbkText QStringToGbk(const QString& text);
// What the user types or pastes: a character that GBK cannot hold is left out instead, so that
// no '?' appears that the user did not type; `leftOut` is increased by their number.
GbkText QStringToGbkLeavingOut(const QString& text, std::size_t& leftOut);

} // namespace zhidu
