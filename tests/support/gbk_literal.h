// Test helper: GBK bytes from a UTF-8 literal, so that tests can be written in readable Chinese.
#pragma once

#include <iconv.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace zhidu::test {

inline std::string Convert(std::string_view in, const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open");
    std::string out(in.size() * 2 + 4, '\0');
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char* dst = out.data();
    std::size_t dstLeft = out.size();
    const std::size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    if (rc == static_cast<std::size_t>(-1)) throw std::runtime_error("not convertible: " + std::string(in));
    out.resize(out.size() - dstLeft);
    return out;
}

// GBK bytes of a UTF-8 text.
inline std::string Gbk(std::string_view utf8) {
    return Convert(utf8, "GBK", "UTF-8");
}
// UTF-8 of GBK bytes (for readable failure messages).
inline std::string Utf8(std::string_view gbk) {
    return Convert(gbk, "UTF-8", "GBK");
}

} // namespace zhidu::test
