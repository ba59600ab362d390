// The language and the encoding of the terminal a program writes to, as the locale names them.
#pragma once

#include <string>
#include <string_view>

namespace zhidu {

// Whether the terminal's encoding (the locale's character set) is GBK or one of its subsets.
bool TerminalSpeaksGbk();

// Whether the messages' locale is Chinese: the first of LC_ALL, LC_MESSAGES and LANG that is set
// and not empty starts with "zh".
bool MessagesInChinese();

// A UTF-8 text in the terminal's encoding: as it is, or as GBK under a GBK locale.
std::string ForTerminal(std::string_view utf8);

} // namespace zhidu
