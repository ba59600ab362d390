// The web-search address offered when a search finds nothing.
#pragma once

#include "text/gbk_text.h"

namespace zhidu {

inline constexpr std::string_view kWebSearchHost = "www.baidu.com";

// Every byte as "%" and two upper-case hex digits.
GbkText PercentEncode(std::string_view text);
// "https://" + host + "/baidu?word=" + the encoded text.
GbkText WebSearchAddress(std::string_view searchText);

} // namespace zhidu
