// The user's bank from one run to the next, through the real window: the first save of a run keeps
// the bank an earlier run saved, and 启动时载入上次的题库 starts with it.
#include "bank/embedded_banks.h"
#include "tests/ui/command_fixture.h"
#include "tests/ui/own_settings.h"
#include "texts/window_texts.h"
#include "ui/answer_options.h"

#include <gtest/gtest.h>

#include <QMenu>

#include <sys/time.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>

namespace zhidu {
namespace {

using test::Gbk;
using test::Q;

// 2023-11-14 22:13:20 UTC, 2023-11-15 06:13:20 in China.
constexpr std::time_t kEarlierSave = 1700000000;
const std::string kCopyOfEarlierSave = "修改过的题库-20231115-061320.txt";

// Local time is China's while it lives.
class ChinaTime {
  public:
    ChinaTime() {
        if (const char* tz = std::getenv("TZ")) before_ = tz;
        setenv("TZ", "CST-8", 1);
        tzset();
    }
    ~ChinaTime() {
        if (before_) {
            setenv("TZ", before_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

  private:
    std::optional<std::string> before_;
};

class LastBankTest : private test::FirstStartOptions, public test::CommandTest {
  protected:
    // The saved bank an earlier run left, changed at `time`.
    void EarlierSave(std::string_view bytes, std::time_t time = kEarlierSave) const {
        const std::filesystem::path file = folder_.Write(test::Utf8(texts::kSavedBankFile), bytes);
        const timeval times[2] = {{time, 0}, {time, 0}};
        ASSERT_EQ(utimes(file.c_str(), times), 0);
    }
    // The names of the kept copies in the run directory, in order.
    std::vector<std::string> Copies() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("修改过的题库-")) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string Copy(const std::string& name) const { return test::TempDir::Read(folder_.Path() / name); }
    QAction* LastBankOption() const {
        for (QAction* action : Find<QMenu>("列表框菜单")->actions())
            if (action->text() == Q("启动时载入上次的题库")) return action;
        ADD_FAILURE() << "no menu entry 启动时载入上次的题库";
        return nullptr;
    }

    ChinaTime china_;
};

TEST_F(LastBankTest, TheFirstSaveOfARunKeepsTheEarlierRunsBankOnce) {
    EarlierSave("OLD\r\n");
    store_.mainBank.Assign({"NEW"});
    Click("保存现题库按钮");
    EXPECT_EQ(Copies(), std::vector<std::string>{kCopyOfEarlierSave});
    EXPECT_EQ(Copy(kCopyOfEarlierSave), "OLD\r\n");
    EXPECT_EQ(RunFile(texts::kSavedBankFile), "NEW\r\n");

    store_.mainBank.Assign({"NEWER"}); // later saves of the run replace the run's own file
    Click("保存现题库按钮");
    EXPECT_EQ(Copies(), std::vector<std::string>{kCopyOfEarlierSave});
    EXPECT_EQ(RunFile(texts::kSavedBankFile), "NEWER\r\n");

    // The next run keeps what this one saved.
    window_ = std::make_unique<MainWindow>(store_);
    store_.runDirectory = RunDirectory();
    EarlierSave("NEWER\r\n", kEarlierSave + 3600);
    store_.mainBank.Assign({"NEXT"});
    Find<QAbstractButton>("保存现题库按钮")->click();
    EXPECT_EQ(Copies(), (std::vector<std::string>{kCopyOfEarlierSave, "修改过的题库-20231115-071320.txt"}));
    EXPECT_EQ(Copy("修改过的题库-20231115-071320.txt"), "NEWER\r\n");
    EXPECT_EQ(RunFile(texts::kSavedBankFile), "NEXT\r\n");
}

// Copies stamped by a wrong clock, in the future, never push out the one just made.
TEST_F(LastBankTest, OnlyTheNewestFiveCopiesStayTheOneJustMadeAmongThem) {
    for (const char* stamp : {"20200101-000000", "20991201-000000", "20991202-000000", "20991203-000000",
                              "20991204-000000", "20991205-000000"})
        folder_.Write("修改过的题库-" + std::string(stamp) + ".txt", stamp);
    folder_.Write("修改过的题库-备注.txt", "not a copy");
    folder_.Write("修改过的题库-2020.txt", "not a copy");
    EarlierSave("OLD\r\n");
    Click("保存现题库按钮");
    EXPECT_EQ(Copies(), (std::vector<std::string>{
                            "修改过的题库-2020.txt", kCopyOfEarlierSave, "修改过的题库-20991202-000000.txt",
                            "修改过的题库-20991203-000000.txt", "修改过的题库-20991204-000000.txt",
                            "修改过的题库-20991205-000000.txt", "修改过的题库-备注.txt"}));
}

// A save never goes on without the copy: the earlier bank stays as it was, the status label says
// 保存失败, and the next save tries the copy again.
TEST_F(LastBankTest, ACopyThatCannotBeMadeStopsTheSave) {
    EarlierSave("OLD\r\n");
    std::filesystem::create_directory(folder_.Path() / kCopyOfEarlierSave); // no file can go there
    store_.mainBank.Assign({"NEW"});
    Click("保存现题库按钮");
    EXPECT_TRUE(Numbered(Status(), "保存失败"));
    EXPECT_EQ(RunFile(texts::kSavedBankFile), "OLD\r\n");

    std::filesystem::remove(folder_.Path() / kCopyOfEarlierSave);
    Click("保存现题库按钮");
    EXPECT_EQ(Copy(kCopyOfEarlierSave), "OLD\r\n");
    EXPECT_EQ(RunFile(texts::kSavedBankFile), "NEW\r\n");
}

TEST_F(LastBankTest, WithoutAnEarlierBankTheFirstSaveKeepsNothing) {
    store_.mainBank.Assign({"NEW"});
    Click("保存现题库按钮");
    EXPECT_TRUE(Copies().empty());
    EXPECT_EQ(RunFile(texts::kSavedBankFile), "NEW\r\n");
}

TEST_F(LastBankTest, TheStartOptionIsOffAtFirstStartAndRemembered) {
    QAction* option = LastBankOption();
    ASSERT_NE(option, nullptr);
    EXPECT_TRUE(option->isCheckable());
    EXPECT_FALSE(option->isChecked());
    EXPECT_EQ(store_.mainBank.Size(), 3400u); // the built-in bank, as specified
    option->trigger();
    EXPECT_TRUE(options::LoadLastBank());

    window_ = std::make_unique<MainWindow>(store_);
    EXPECT_TRUE(LastBankOption()->isChecked());
    LastBankOption()->trigger();
    EXPECT_FALSE(options::LoadLastBank());
}

TEST_F(LastBankTest, WithTheOptionTheWindowStartsWithTheLastSavedBankOrSaysWhyNot) {
    options::SetLoadLastBank(true);
    // Lines stay as they were saved, in standard form or not.
    EarlierSave(Gbk("甲【1】\r\n问 题，a【b】\r\n"));
    store_.mainBank.Clear();
    window_->LoadStartBank();
    EXPECT_EQ(store_.mainBank.CopyLines(), (TextList{Gbk("甲【1】"), Gbk("问 题，a【b】")}));
    EXPECT_EQ(Rows().size(), 2u);
    EXPECT_EQ(Count(), Q("总共2道"));
    EXPECT_EQ(Status(), Q("已载入上次的题库 修改过的题库.txt（2道）"));

    const struct {
        const char* name;
        std::function<void()> make;
        const char* status;
    } fallbacks[] = {
        {"missing", [this] { std::filesystem::remove(folder_.Path() / test::Utf8(texts::kSavedBankFile)); },
         "没有上次的题库，已载入内置题库"},
        {"unreadable",
         [this] { std::filesystem::create_directory(folder_.Path() / test::Utf8(texts::kSavedBankFile)); },
         "上次的题库无法读取，已载入内置题库"},
    };
    for (const auto& fallback : fallbacks) {
        SCOPED_TRACE(fallback.name);
        fallback.make();
        store_.mainBank.Clear();
        window_->LoadStartBank();
        EXPECT_EQ(store_.mainBank.CopyLines(), SplitText(DefaultBank(), kLineEnd));
        EXPECT_EQ(Count(), Q("总共3400道"));
        EXPECT_EQ(Status(), Q(fallback.status));
    }
}

} // namespace
} // namespace zhidu
