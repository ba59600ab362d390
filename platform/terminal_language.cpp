/*
 * Reads the locale to decide whether terminal output must be GBK and whether messages should be
 * Chinese, and converts UTF-8 output to match.
 */
#include "platform/terminal_language.h"

#include "platform/gbk_unicode.h"

#include <clocale>
#include <cstdlib>

#include <langinfo.h>

namespace zhidu {

bool TerminalSpeaksGbk() {
    static const bool gbk = [] {
        // Adopts the environment's LC_CTYPE so nl_langinfo reports the user's codeset, not the C
        // locale's; the static runs this once per process.
        std::setlocale(LC_CTYPE, "");
        const std::string_view codeset = nl_langinfo(CODESET);
        return codeset == "GBK" || codeset == "GB2312" || codeset == "EUC-CN" || codeset == "CP936";
    }();
    return gbk;
}

bool MessagesInChinese() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // The first non-empty variable decides alone, so LC_ALL=en_US with LANG=zh_CN gives false.
        if (value != nullptr && *value != '\0') return std::string_view(value).starts_with("zh");
    }
    return false;
}

std::string ForTerminal(std::string_view utf8) {
    if (!TerminalSpeaksGbk()) return std::string(utf8);
    std::size_t replaced = 0;
    return Utf16ToGbk(Utf8ToUtf16(utf8), replaced);
}

} // namespace zhidu
