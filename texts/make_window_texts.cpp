// Build tool: turns readable texts (UTF-8 lines "NAME = TEXT", "# comment") into a C++ header
// of GBK string constants, through the program's own GBK table, so that the bytes the program
// compares are exactly those it would make of the text. Fails, naming the line, on a line it
// cannot read, a repeated name, or a character GBK cannot hold.
//   make_window_texts <texts.txt> <texts.h>
#include "platform/gbk_unicode.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

namespace {

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// A C++ string literal of `bytes`: every byte outside printable ASCII as \xNN, and the literal
// broken after such a byte when a hex digit follows, so that the digit is not read as part of it.
std::string Literal(const std::string& bytes) {
    std::string out = "\"";
    bool afterHex = false;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (afterHex && IsHexDigit(c)) out += "\" \"";
        afterHex = false;
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            out += hex;
            afterHex = true;
        }
    }
    return out + "\"";
}

bool IsName(const std::string& name) {
    if (name.size() < 2 || name[0] != 'k') return false;
    for (const char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// The header line(s) for one source line; false with a message on `errors` when it is not one.
bool Translate(const std::string& line, int number, std::set<std::string>& names, std::ostream& out,
               std::ostream& errors) {
    if (line.empty()) {
        out << '\n';
        return true;
    }
    if (line[0] == '#') {
        out << "//" << line.substr(1) << '\n';
        return true;
    }
    const std::size_t equals = line.find(" = ");
    const std::string name = line.substr(0, equals);
    if (equals == std::string::npos || !IsName(name)) {
        errors << "line " << number << ": not NAME = TEXT\n";
        return false;
    }
    if (!names.insert(name).second) {
        errors << "line " << number << ": " << name << " is defined twice\n";
        return false;
    }
    const std::string text = line.substr(equals + 3);
    std::size_t outside = 0;
    const std::string gbk = zhidu::Utf16ToGbk(zhidu::Utf8ToUtf16(text), outside);
    if (outside > 0) {
        errors << "line " << number << ": " << name << " holds a character GBK cannot hold\n";
        return false;
    }
    out << "// " << text << '\n'
        << "inline constexpr std::string_view " << name << " = " << Literal(gbk) << ";\n";
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_window_texts <texts.txt> <texts.h>\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "make_window_texts: cannot read " << argv[1] << '\n';
        return 1;
    }
    std::ostringstream header;
    const std::string source = std::filesystem::path(argv[1]).filename().string();
    header << "// Generated from texts/" << source
           << " by make_window_texts: edit that file, not this one.\n"
              "#pragma once\n\n#include <string_view>\n\nnamespace zhidu::texts {\n\n";
    std::set<std::string> names;
    std::string line;
    bool ok = true;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ok = Translate(line, number, names, header, std::cerr) && ok;
    }
    header << "\n} // namespace zhidu::texts\n";
    if (!ok) return 1;
    std::ofstream out(argv[2], std::ios::binary);
    out << header.str();
    out.close();
    return out ? 0 : 1;
}
