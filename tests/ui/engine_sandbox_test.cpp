// The web view's sandbox cannot be switched off from outside: whatever in the environment would
// switch it off is gone once the engine is prepared, and the error stream says what was ignored.
#include "ui/browser_box.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace zhidu {
namespace {

constexpr char kFlags[] = "QTWEBENGINE_CHROMIUM_FLAGS";
constexpr char kDisable[] = "QTWEBENGINE_DISABLE_SANDBOX";

std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void SetVariable(const char* name, const std::optional<std::string>& value) {
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

// The engine's variables as the test found them, put back at its end.
class EngineSandboxTest : public ::testing::Test {
  protected:
    ~EngineSandboxTest() override {
        SetVariable(kFlags, flags_);
        SetVariable(kDisable, disable_);
    }

  private:
    std::optional<std::string> flags_ = Variable(kFlags);
    std::optional<std::string> disable_ = Variable(kDisable);
};

TEST_F(EngineSandboxTest, WhatWouldSwitchTheSandboxOffIsRemovedAndNamed) {
    struct Row {
        const char* name;
        std::optional<std::string> disable, flags;
        std::string flagsAfter;
        const char* said; // nullptr: nothing about the sandbox
    };
    const Row rows[] = {
        {"the engine's own switch", "1", std::nullopt, "--disable-gpu",
         "ignored: QTWEBENGINE_DISABLE_SANDBOX=1"},
        {"--no-sandbox alone", std::nullopt, "--no-sandbox", "--disable-gpu", "ignored: --no-sandbox\n"},
        {"among other switches, in every spelling", std::nullopt,
         "--lang=zh -no-sandbox \"--single-process\" --disable-setuid-sandbox --no-sandbox=1 "
         "--disable-namespace-sandbox --disable-seccomp-filter-sandbox \"--user-agent=a b\"",
         "--lang=zh \"--user-agent=a b\" --disable-gpu", "ignored: -no-sandbox\n"},
        {"nothing to remove", std::nullopt, "--lang=zh --no-sandboxes",
         "--lang=zh --no-sandboxes --disable-gpu", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetVariable(kDisable, row.disable);
        SetVariable(kFlags, row.flags);
        testing::internal::CaptureStderr();
        BrowserBox::PrepareEngine();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Variable(kDisable), std::nullopt);
        EXPECT_EQ(Variable(kFlags), row.flagsAfter);
        if (row.said)
            EXPECT_NE(said.find(row.said), std::string::npos) << said;
        else
            EXPECT_EQ(said.find("sandbox"), std::string::npos) << said;
    }
}

} // namespace
} // namespace zhidu
