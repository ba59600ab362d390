// Build tool: turns data/gbk_table.txt (lines "LLTT UUUU") into C++ source for the two lookup
// arrays the GBK conversions use, so that the program starts with them ready in read-only memory.
//   make_gbk_arrays <gbk_table.txt> <output.cpp>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    std::ifstream in(argv[1]);
    std::array<std::uint16_t, 0x10000> decode{};
    std::array<std::uint16_t, 0x10000> encode{};
    std::string line;
    while (std::getline(in, line)) {
        unsigned code = 0;
        unsigned unit = 0;
        if (std::sscanf(line.c_str(), "%4x %4x", &code, &unit) != 2 || code > 0xFFFF || unit > 0xFFFF)
            return 1;
        decode[code] = static_cast<std::uint16_t>(unit);
        encode[unit] = static_cast<std::uint16_t>(code);
    }
    std::FILE* out = std::fopen(argv[2], "w");
    if (out == nullptr) return 1;
    auto write = [out](const char* type, const char* name, const std::array<std::uint16_t, 0x10000>& values) {
        std::fprintf(out, "extern const %s %s[0x10000] = {", type, name);
        for (std::size_t i = 0; i < values.size(); ++i)
            std::fprintf(out, "%s%u,", i % 16 == 0 ? "\n" : "", values[i]);
        std::fputs("\n};\n", out);
    };
    std::fputs("// Generated from data/gbk_table.txt by make_gbk_arrays; do not edit.\n#include "
               "<cstdint>\nnamespace zhidu::gbk_arrays {\n",
               out);
    write("char16_t", "kGbkToUnit", decode);
    write("std::uint16_t", "kUnitToGbk", encode);
    std::fputs("} // namespace zhidu::gbk_arrays\n", out);
    return std::fclose(out) == 0 ? 0 : 1;
}
