// zhidu --help and zhidu-cli --help speak Chinese under a Chinese locale and English otherwise, in
// the terminal's encoding.
#include "tests/support/gbk_literal.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace zhidu {
namespace {

// The first line a program's --help prints, run without a display under the locale `variables`
// (none of LC_ALL, LC_MESSAGES and LANG inherited).
std::string FirstHelpLine(const char* program, const std::string& variables) {
    const std::string out =
        test::RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u LC_ALL -u LC_MESSAGES -u LANG " + variables +
                         " " + program + " --help 2>/dev/null")
            .out;
    return out.substr(0, out.find('\n'));
}

TEST(HelpLanguage, FollowsTheMessagesLocale) {
    const std::string windowEnglish =
        "zhidu: 知渡, looks up the answers to quiz questions in the question banks built into it.";
    const std::string windowChinese = "zhidu: 知渡，在内置的题库中查找测验题目的答案。";
    const struct {
        std::string variables;
        bool chinese;
    } cases[] = {
        {"", false},
        {"LANG=C.UTF-8", false},
        {"LANG=zh_CN.UTF-8", true},
        {"LANG=zh_TW.UTF-8", true},
        {"LC_MESSAGES=zh_CN.UTF-8", true},
        {"LC_ALL=zh_CN.UTF-8 LANG=en_US.UTF-8", true},
        {"LC_ALL=C.UTF-8 LANG=zh_CN.UTF-8", false},          // LC_ALL rules
        {"LC_MESSAGES=en_GB.UTF-8 LANG=zh_CN.UTF-8", false}, // and then LC_MESSAGES
        {"LC_ALL= LANG=zh_CN.UTF-8", true},                  // an empty variable counts as unset
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FirstHelpLine(ZHIDU_WINDOW, c.variables), c.chinese ? windowChinese : windowEnglish)
            << c.variables;
        EXPECT_EQ(FirstHelpLine(ZHIDU_CLI, c.variables), c.chinese ? "用法:" : "Usage:") << c.variables;
    }
}

// A Chinese terminal that speaks GBK gets the help in GBK.
TEST(HelpLanguage, InGbkUnderAGbkLocale) {
    test::TempDir dir;
    const std::string locales = (dir.Path() / "locales").string();
    const std::string make =
        "mkdir -p '" + locales + "' && localedef -i zh_CN -f GBK '" + locales + "/zh_CN.GBK' 2>/dev/null";
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "cannot build the zh_CN.GBK locale";
    const std::string gbkLocale = "LOCPATH='" + locales + "' LC_ALL=zh_CN.GBK";
    EXPECT_EQ(FirstHelpLine(ZHIDU_WINDOW, gbkLocale),
              test::Gbk("zhidu: 知渡，在内置的题库中查找测验题目的答案。"));
    EXPECT_EQ(FirstHelpLine(ZHIDU_CLI, gbkLocale), test::Gbk("用法:"));
}

} // namespace
} // namespace zhidu
