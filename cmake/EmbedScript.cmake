# Run with -DINPUT=file -DOUTPUT=file.cpp -DSYMBOL=name (see Embed.cmake).
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
# 32 bytes a line keeps the generated source readable for compilers and diff tools.
string(REGEX REPLACE "(([0-9a-f][0-9a-f]){32})" "\\1\n" hex "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUTPUT}" "// Generated from ${INPUT}; do not edit.\n#include <cstddef>\nnamespace zhidu::embedded {\nextern const unsigned char ${SYMBOL}_data[] = {\n${bytes}0x00};\nextern const std::size_t ${SYMBOL}_size = ${size};\n} // namespace zhidu::embedded\n")
