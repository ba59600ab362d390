// The two question banks built into the program: GBK, CR LF after every line, one bank line
// per line, in standard form.
#pragma once

#include <string_view>

namespace zhidu {

std::string_view DefaultBank();
std::string_view SecondBank();

} // namespace zhidu
