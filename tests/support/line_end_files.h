// Test helper: text files with every kind of line end, and the lines each holds. The lines are in
// standard form and hold no letter, so that every reader (an import, a check list, a batch list,
// symbol processing, zhidu-cli) keeps them as they are.
#pragma once

#include "tests/support/gbk_literal.h"
#include "text/gbk_text.h"

#include <string>
#include <vector>

namespace zhidu::test {

struct LineEndFile {
    const char* name;
    std::string bytes;
    TextList lines;
};

inline std::vector<LineEndFile> LineEndFiles() {
    const std::string a = Gbk("甲【1】");
    const std::string b = Gbk("乙【2】");
    const std::string c = Gbk("丙");
    return {
        {"CR LF", a + "\r\n" + b + "\r\n", {a, b}},
        {"CR LF, the last line without", a + "\r\n" + b, {a, b}},
        {"CR LF with a lone LF and a lone CR in its lines",
         c + "\n" + a + "\r\n" + c + "\r" + b + "\r\n",
         {c + "\n" + a, c + "\r" + b}},
        {"LF", a + "\n" + b + "\n", {a, b}},
        {"LF, the last line without", a + "\n" + b, {a, b}},
        {"LF with empty lines", "\n" + a + "\n\n" + b + "\n", {"", a, "", b}},
        {"LF with a lone CR in a line", c + "\r" + a + "\n" + b + "\n", {c + "\r" + a, b}},
        {"LF that is a trail byte", c + "\x81\n" + a + "\n" + b, {c + "\x81\n" + a, b}},
        {"CR", a + "\r" + b + "\r", {a, b}},
        {"CR, the last line without", a + "\r\r" + b, {a, "", b}},
        {"one line without a line end", a, {a}},
        {"empty", "", {}},
    };
}

} // namespace zhidu::test
