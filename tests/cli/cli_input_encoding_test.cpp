// zhidu-cli reads its input files in UTF-8 and UTF-16 as the window does.
#include "tests/support/gbk_literal.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>

namespace zhidu {
namespace {

using test::Gbk;

// zhidu-cli's stdout, or its stderr when `errors` is set.
std::string RunCli(const std::string& args, bool errors = false) {
    const std::string command =
        "LC_ALL=C.UTF-8 " + std::string(ZHIDU_CLI) + " " + args + (errors ? " 2>&1 >/dev/null" : " 2>/dev/null");
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer{};
    for (std::size_t n = 0; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) out.append(buffer.data(), n);
    pclose(pipe);
    return out;
}

TEST(CliInputEncoding, Utf16BankAndUtf8InputAreConvertedToGbk) {
    test::TempDir dir;
    const auto bank = dir.Write("bank.txt", "\xFE\xFF" + test::Convert("问题一【答😀】\r\n", "UTF-16BE", "UTF-8"));
    const std::string search = "search --main '" + bank.string() + "' 问题一";
    EXPECT_EQ(RunCli(search), "问题一【答?】\n总共1道\n");
    EXPECT_EQ(RunCli(search, true), "zhidu-cli: " + bank.string() + ": converted to GBK, 1 characters replaced by '?'\n");

    const auto in = dir.Write("in.txt", "问 题，Ａ\r\n");
    const auto out = dir.Path() / "out.txt";
    RunCli("normalize '" + in.string() + "' '" + out.string() + "'");
    EXPECT_EQ(test::TempDir::Read(out), Gbk("问题,a\r\n"));
}

} // namespace
} // namespace zhidu
