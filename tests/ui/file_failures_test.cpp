// Files that cannot be read or written, through the real window: a read failure is never taken
// for an empty file, and nothing stored is lost.
#include "platform/gbk_codec.h"
#include "platform/owned_file.h"
#include "tests/support/failing_file_io.h"
#include "tests/ui/command_fixture.h"
#include "text/entry_format.h"
#include "texts/window_texts.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>

namespace zhidu {
namespace {

using test::Gbk;
using test::Q;

class FileFailuresTest : public test::CommandTest {
  protected:
    void PressCountLabel() { QTest::mouseClick(Find<QLabel>("透明标签1"), Qt::LeftButton); }
    void ClearStatus() { Find<QLabel>("信息透明标签")->clear(); }
};

TEST_F(FileFailuresTest, AnImportThatCannotBeReadKeepsTheBankAndSaysSo) {
    UseBank({Gbk("甲【1】"), Gbk("乙【2】")});
    dialogs_.messageAnswers = {msgbox::Result::Yes, msgbox::Result::Yes};
    dialogs_.openAnswers = {WriteFile("bank.txt", Gbk("问题【答案】\r\n"))};
    test::FailingFiles disk;
    disk.calls.readsFailAfter = 0;
    PressCountLabel();

    EXPECT_EQ(store_.mainBank.Lines(), (TextList{Gbk("甲【1】"), Gbk("乙【2】")}));
    EXPECT_EQ(Rows().size(), 2u) << "the list still shows the bank";
    EXPECT_EQ(Status(), Q("读取失败"));
}

TEST_F(FileFailuresTest, CheckListAndSymbolProcessingThatCannotBeReadChangeNothing) {
    const std::size_t checkLines = store_.checkBank.Size();
    folder_.Write(test::Utf8(texts::kSymbolOutputFile), "old\r\n");
    dialogs_.openAnswers = {WriteFile("check.txt", "a\r\nb\r\n"), WriteFile("in.txt", "x\r\n")};
    dialogs_.messageAnswers = {msgbox::Result::No};
    test::FailingFiles disk;
    disk.calls.readsFailAfter = 1;
    window_->LoadCheckList();
    EXPECT_EQ(store_.checkBank.Size(), checkLines);
    EXPECT_EQ(Status(), Q("读取失败"));

    Find<QLabel>("信息透明标签")->clear();
    PressCountLabel(); // No: symbol processing
    EXPECT_EQ(RunFile(texts::kSymbolOutputFile), "old\r\n");
    EXPECT_EQ(Status(), Q("读取失败"));
}

// A chosen file that is there but cannot be opened (no permission, a disk error) is no empty file:
// the check list, the import, the symbol processing and the batch list all stop and say so.
TEST_F(FileFailuresTest, AChosenFileThatCannotBeOpenedChangesNothingAndSaysSo) {
    UseBank({Gbk("甲【1】"), Gbk("乙【2】")});
    const std::size_t checkLines = store_.checkBank.Size();
    folder_.Write(test::Utf8(texts::kSymbolOutputFile), "old\r\n");
    const GbkText chosen = WriteFile("chosen.txt", "a\r\nb\r\n");
    dialogs_.openAnswers = {chosen, chosen, chosen, chosen};
    dialogs_.messageAnswers = {msgbox::Result::Yes, msgbox::Result::Yes, msgbox::Result::No};
    test::FailingFiles disk;
    disk.calls.opensFailAfter = 0; // EACCES

    window_->LoadCheckList();
    EXPECT_EQ(store_.checkBank.Size(), checkLines);
    EXPECT_EQ(Status(), Q("读取失败"));
    ClearStatus();
    PressCountLabel(); // Yes, Yes: a bank file
    EXPECT_EQ(store_.mainBank.Size(), 2u);
    EXPECT_EQ(Status(), Q("读取失败"));
    ClearStatus();
    PressCountLabel(); // No: symbol processing
    EXPECT_EQ(RunFile(texts::kSymbolOutputFile), "old\r\n");
    EXPECT_EQ(Status(), Q("读取失败"));
    ClearStatus();
    EnableEditing();
    Click("重复字母表按钮");
    EXPECT_EQ(store_.batchActive, BatchState::Idle);
    EXPECT_EQ(Status(), Q("读取失败"));
}

// Breaks off every read with an exception, as running out of memory in the middle of one would.
class BrokenOffReads : public FileIo {
  public:
    ssize_t ReadAt(int /*fd*/, char* /*into*/, std::size_t /*count*/, off_t /*offset*/) override {
        throw std::runtime_error("read broken off");
    }
};

// A read that fails returns early, one that breaks off leaves by an exception: either way the
// chosen file is closed.
TEST_F(FileFailuresTest, AReadThatFailsOrBreaksOffLeavesNoFileOpen) {
    const GbkText chosen = WriteFile("chosen.txt", "a\r\nb\r\n");
    struct Handler {
        const char* name;
        std::function<void()> run;
    };
    const Handler handlers[] = {
        {"check list", [&] { window_->LoadCheckList(); }},
        {"bank file", [&] { window_->LoadMainBank(BankSource::ChosenFile); }},
        {"symbol processing", [&] { window_->SymbolProcessing(); }},
        {"batch list", [&] { window_->BatchReviewStep(); }},
    };
    const std::size_t open = OpenFileCount();
    for (const Handler& handler : handlers) {
        SCOPED_TRACE(handler.name);
        dialogs_.openAnswers = {chosen, chosen};
        {
            test::FailingFiles disk;
            disk.calls.readsFailAfter = 0;
            handler.run();
            EXPECT_EQ(Status(), Q("读取失败"));
            EXPECT_EQ(OpenFileCount(), open);
        }
        BrokenOffReads reads;
        const FileIo::Override inPlace(reads);
        EXPECT_THROW(handler.run(), std::runtime_error);
        EXPECT_EQ(OpenFileCount(), open);
    }
}

// A record file is read whole and written back with the new line: a read that fails, or a look-up
// that cannot tell whether the file is there, must not write the new line over an "empty" file.
TEST_F(FileFailuresTest, RecordsThatCannotBeReadAreKeptAndTheFailureShown) {
    UseBank({Gbk("甲【1】")});
    List()->SetSelection(0);
    folder_.Write(test::Utf8(texts::kErrorRecordFile), "old error\r\n");
    folder_.Write(test::Utf8(texts::kUsageRecordFile), "old usage\r\n");
    Box()->setText(Q("床前明月光"));
    const std::function<void(test::FailingFileIo&)> failures[] = {
        [](auto& io) { io.readsFailAfter = 0; },
        [](auto& io) { io.lookupsFailAfter = 0, io.lookupError = ESTALE; },
    };
    for (const auto& fail : failures) {
        test::FailingFiles disk;
        fail(disk.calls);
        ChooseFromMenu("记录错误");
        EXPECT_TRUE(Numbered(Status(), "保存失败"));
        ChooseFromMenu("记录题目");
        EXPECT_TRUE(Numbered(Status(), "保存失败"));
    }
    EXPECT_EQ(RunFile(texts::kErrorRecordFile), "old error\r\n");
    EXPECT_EQ(RunFile(texts::kUsageRecordFile), "old usage\r\n");
}

// The new record file is in place, so the record stands although its folder could not be flushed.
TEST_F(FileFailuresTest, ARecordInPlaceIsNoFailedSaveThoughItsFolderWasNotFlushed) {
    UseBank({Gbk("甲【1】")});
    List()->SetSelection(0);
    test::FailingFiles disk;
    disk.calls.syncsFailAfter = 1; // the file's flush works, the folder's fails
    Box()->setText(Q("床前明月光"));
    ChooseFromMenu("记录题目");
    EXPECT_TRUE(Numbered(Status(), "成功添加"));
    EXPECT_EQ(RunFile(texts::kUsageRecordFile), ToBankLine(Gbk("床前明月光")) + "\r\n");
}

TEST_F(FileFailuresTest, AFullDiskFailsSavesVisiblyAndKeepsTheOldFiles) {
    UseBank({Gbk("甲【1】"), Gbk("甲【1】")});
    List()->SetSelection(0);
    folder_.Write(test::Utf8(texts::kErrorRecordFile), "old error\r\n");
    folder_.Write(test::Utf8(texts::kLetterListFile), "old letters\r\n");
    folder_.Write(test::Utf8(texts::kDuplicateTextFile), "old groups\r\n");
    folder_.Write(test::Utf8(texts::kSavedBankFile), "old bank\r\n");
    test::FailingFiles disk;
    disk.calls.writesFailAfter = 3;
    ChooseFromMenu("记录错误");
    EXPECT_TRUE(Numbered(Status(), "保存失败"));
    EXPECT_EQ(RunFile(texts::kErrorRecordFile), "old error\r\n");

    EnableEditing();
    dialogs_.messageAnswers = {msgbox::Result::Yes};
    Click("去重复按钮");
    EXPECT_TRUE(Numbered(Status(), "保存失败"));
    EXPECT_EQ(RunFile(texts::kLetterListFile), "old letters\r\n");
    EXPECT_EQ(RunFile(texts::kDuplicateTextFile), "old groups\r\n");

    // The bank is saved on a thread of its own; its failure comes back all the same.
    Find<QLabel>("信息透明标签")->clear();
    Click("保存现题库按钮");
    EXPECT_TRUE(Numbered(Status(), "保存失败"));
    EXPECT_EQ(RunFile(texts::kSavedBankFile), "old bank\r\n");
}

// The status stays as specified (保存失败 and a number); the reason and the file's path are in its
// tooltip, and the help box lists the last few of them.
TEST_F(FileFailuresTest, AFailedSaveSaysWhyAndWhereInTheTooltipAndTheHelpBox) {
    const struct {
        const char* what;
        std::function<void(test::FailingFileIo&)> fail;
        QString reason;
    } rows[] = {
        {"a full disk", [](auto& io) { io.writesFailAfter = 0; }, Q("磁盘已满")},
        {"no permission", [](auto& io) { io.opensFailAfter = 0; }, Q("权限不够")},
        {"a read-only file system", [](auto& io) { io.opensFailAfter = 0, io.openError = EROFS; },
         Q("只读文件系统")},
        {"a failure in the system's words", [](auto& io) { io.opensFailAfter = 0, io.openError = ETXTBSY; },
         QString::fromLocal8Bit(strerror(ETXTBSY))},
    };
    const QString path = test::Q(test::Utf8(RunDirectory() + GbkText(texts::kSavedBankFile)).c_str());
    auto* status = Find<QLabel>("信息透明标签");
    QStringList problems;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        {
            test::FailingFiles disk;
            row.fail(disk.calls);
            Click("保存现题库按钮");
        }
        EXPECT_TRUE(Numbered(Status(), "保存失败"));
        problems.append(Q("保存失败:") + row.reason + " " + path);
        EXPECT_EQ(status->toolTip(), problems.back());
    }
    // The next status of another command has no tooltip of the failure; a save that works neither.
    Box()->setText(Q("床前明月光"));
    ChooseFromMenu("记录题目");
    EXPECT_TRUE(Numbered(Status(), "成功添加"));
    EXPECT_EQ(status->toolTip(), QString());

    dialogs_.messageAnswers = {msgbox::Result::Ok};
    window_->ShowUsageHelp();
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_TRUE(GbkToQString(dialogs_.messages[0].text)
                    .endsWith(Q("最近的问题:\r\n") + problems.mid(1).join(Q("\r\n")) + Q("\r\n\r\n")))
        << test::Utf8(dialogs_.messages[0].text);
}

// Installed, the program keeps its files in the user's data folder: the first save of a run says so.
TEST_F(FileFailuresTest, TheFirstSaveIntoTheDataFolderSaysWhereTheFilesGo) {
    const std::filesystem::path data = folder_.Path() / "data";
    std::filesystem::create_directories(data / "zhidu");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data.string()));
    store_.runDirectory = Gbk((data / "zhidu").string()) + "/";
    auto* status = Find<QLabel>("信息透明标签");
    const QString before = Status();
    const QString note = Q("文件现在保存在") + test::Q((data / "zhidu").string().c_str()) + "/";

    Click("保存现题库按钮");
    EXPECT_EQ(Status(), before);
    EXPECT_EQ(status->toolTip(), note);
    Click("保存现题库按钮");
    EXPECT_EQ(status->toolTip(), QString()) << "the first save only";
    dialogs_.messageAnswers = {msgbox::Result::Ok};
    window_->ShowUsageHelp();
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_TRUE(GbkToQString(dialogs_.messages[0].text).endsWith(note + Q("\r\n\r\n")));
    qunsetenv("XDG_DATA_HOME");
}

} // namespace
} // namespace zhidu
