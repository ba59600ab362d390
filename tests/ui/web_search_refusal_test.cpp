#include "tests/support/window_fixture.h"
#include "ui/browser_box.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace zhidu {
namespace {

using test::Gbk;

using WebSearchAsRoot = test::WindowTest;

// As root the web engine would have to run without its sandbox: Yes is answered with the reason
// and no engine starts.
TEST_F(WebSearchAsRoot, YesIsRefusedWithTheReasonAndNoEngineStarts) {
    if (geteuid() != 0) GTEST_SKIP() << "runs only as root";
    dialogs_.messageAnswers = {msgbox::Result::Yes, msgbox::Result::Ok};
    window_->OfferWebSearch();

    ASSERT_EQ(dialogs_.messages.size(), 2u);
    EXPECT_EQ(dialogs_.messages[1].caption, Gbk("无法使用网页搜索"));
    EXPECT_NE(dialogs_.messages[1].text.find(Gbk("普通用户")), std::string::npos);
    EXPECT_EQ(Find<BrowserBox>("超文本浏览框1")->View(), nullptr);
    EXPECT_EQ(std::getenv("QTWEBENGINE_DISABLE_SANDBOX"), nullptr) << "the sandbox was switched off";
}

} // namespace
} // namespace zhidu
