// zhidu-cli reads its input files in UTF-8 and UTF-16 as the window does.
#include "tests/support/gbk_literal.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace zhidu {
namespace {

using test::Gbk;

// zhidu-cli's stdout, or its stderr when `errors` is set, run under `locale`.
std::string RunCli(const std::string& args, bool errors = false,
                   const std::string& locale = "LC_ALL=C.UTF-8") {
    const std::string command =
        locale + " " + std::string(ZHIDU_CLI) + " " + args + (errors ? " 2>&1 >/dev/null" : " 2>/dev/null");
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer{};
    for (std::size_t n = 0; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        out.append(buffer.data(), n);
    pclose(pipe);
    return out;
}

TEST(CliInputEncoding, Utf16BankAndUtf8InputAreConvertedToGbk) {
    test::TempDir dir;
    const auto bank =
        dir.Write("bank.txt", "\xFE\xFF" + test::Convert("问题一【答😀】\r\n", "UTF-16BE", "UTF-8"));
    const std::string search = "search --main '" + bank.string() + "' 问题一";
    EXPECT_EQ(RunCli(search), "问题一【答?】\n总共1道\n");
    EXPECT_EQ(RunCli(search, true),
              "zhidu-cli: " + bank.string() + ": converted to GBK, 1 characters replaced by '?'\n");

    const auto in = dir.Write("in.txt", "问 题，Ａ\r\n");
    const auto out = dir.Path() / "out.txt";
    RunCli("normalize '" + in.string() + "' '" + out.string() + "'");
    EXPECT_EQ(test::TempDir::Read(out), Gbk("问题,a\r\n"));
}

// Under a GBK locale the terminal speaks GBK: the search text arrives as GBK bytes and stays so.
TEST(CliInputEncoding, SearchTextInAGbkLocale) {
    test::TempDir dir;
    const std::string locales = (dir.Path() / "locales").string();
    const std::string make =
        "mkdir -p '" + locales + "' && localedef -i zh_CN -f GBK '" + locales + "/zh_CN.GBK' 2>/dev/null";
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "cannot build the zh_CN.GBK locale";
    const auto bank = dir.Write("bank.txt", Gbk("问题一【答】\r\n"));
    const std::string gbkLocale = "LOCPATH='" + locales + "' LC_ALL=zh_CN.GBK";
    EXPECT_EQ(RunCli("search --gbk --main '" + bank.string() + "' '" + Gbk("问题一") + "'", false, gbkLocale),
              Gbk("问题一【答】\r\n总共1道\r\n"));
}

} // namespace
} // namespace zhidu
