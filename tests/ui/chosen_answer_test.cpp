// The answer to a question read from the screen or copied, through the real window: a sure answer
// leaves the window as a click on its line does, so the list commands act on the line shown; an
// unsure one or none shows no answer and says why; a capture never sees the window itself.
#include "bank/embedded_banks.h"
#include "tests/ui/answer_fixture.h"
#include "ui/question_follow.h"

#include <QClipboard>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <filesystem>

namespace zhidu {
namespace {

using test::Gbk;
using test::Q;

class ChosenAnswerTest : public test::AnswerTest {
  protected:
    // Every way a question reaches the window without being typed.
    enum class Source { Screen, Copy, Picture, Follow };
    static const char* Named(Source source) {
        switch (source) {
        case Source::Screen:
            return " after F3";
        case Source::Copy:
            return " after a copy";
        case Source::Picture:
            return " after a copied picture";
        case Source::Follow:
            return " after following the question";
        }
        return "";
    }

    // `utf8` read by F3 from a plain screen, copied as text or as a picture while the clipboard is
    // watched, or read by follow mode when its rectangle shows something new.
    void Answer(Source source, const char* utf8) {
        window_->ScreenAnswers().UseRecognizer(std::make_unique<test::GivenText>(Gbk(utf8)));
        switch (source) {
        case Source::Screen:
            screen_ = PlainScreen();
            options::RememberRegion(QRect(0, 0, 120, 40));
            window_->CaptureRememberedRegion();
            break;
        case Source::Copy:
            window_->SetClipboardWatch(true);
            QGuiApplication::clipboard()->setText(Q(utf8));
            QCoreApplication::processEvents();
            return;
        case Source::Picture:
            window_->SetClipboardWatch(true);
            QGuiApplication::clipboard()->setImage(NextPicture());
            QCoreApplication::processEvents();
            break;
        case Source::Follow:
            FollowToNextPicture();
            break;
        }
        WaitForAnswer();
    }

    // Starts follow mode on a rectangle beside the window (anew, since follow mode never answers
    // the question it answered last again), then shows a picture it has not seen and looks until
    // it holds still.
    void FollowToNextPicture() {
        QuestionFollow& follow = window_->FollowQuestion();
        if (follow.On()) MenuEntry("跟随题目")->trigger();
        if (!follow.On()) {
            window_->move(0, 0);
            options::RememberRegion(QRect(window_->frameGeometry().right() + 20, 100, 400, 60));
            follow.UseCapture(std::make_unique<test::SuppliedArea>(&area_, &grabs_));
            follow.UseInterval(24 * 60 * 60 * 1000);
            area_ = QImage(400, 60, QImage::Format_RGB32);
            area_.fill(Qt::white);
            MenuEntry("跟随题目")->trigger();
            ASSERT_TRUE(follow.On());
        }
        area_ = NextPicture();
        for (int look = 0; look < 3; ++look) {
            follow.Look();
            WaitForAnswer();
        }
    }

    // A picture unlike every one before it: a black block that moves along a white strip.
    QImage NextPicture() {
        QImage picture(400, 60, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter(&picture).fillRect(40 * (pictures_++ % 9), 0, 40, 60, Qt::black);
        return picture;
    }

    QImage area_;
    int grabs_ = 0;
    int pictures_ = 0;

    void EmptyRunDirectory() const {
        for (const auto& entry : std::filesystem::directory_iterator(folder_.Path()))
            std::filesystem::remove_all(entry.path());
    }

    // The tooltip the list shows over row `row`.
    QString RowTip(int row) {
        QToolTip::hideText(); // after a short delay
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        const QPoint at = RowCentre(row);
        QHelpEvent event(QEvent::ToolTip, at, List()->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(List()->viewport(), &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }
};

// The bank's first line that contains the question is not the line answered: a command that
// took the search box for the recognised question acted on a line the user never saw.
TEST_F(ChosenAnswerTest, ListCommandsAfterAnAnswerActOnTheLineShown) {
    const TextList bank = {Gbk("甲乙丙丁戊己庚辛壬癸子丑寅卯辰【1】"), Gbk("甲乙丙丁戊【2】")};
    struct Row {
        const char* command;
        TextList bankAfter;
        const char* file; // in the run directory
        const char* written;
    };
    const Row rows[] = {
        {"删除题目", {bank[0]}, "修改过的题库.txt", "甲乙丙丁戊己庚辛壬癸子丑寅卯辰【1】\r\n"},
        // The search box unchanged: the line comes back whole, at the end.
        {"修改题目", bank, "修改过的题库.txt", "甲乙丙丁戊己庚辛壬癸子丑寅卯辰【1】\r\n甲乙丙丁戊【2】\r\n"},
        {"记录题目", bank, "vu使用记录.txt", "甲乙丙丁戊【2】\r\n"},
        {"记录错误", bank, "错误题目答案.txt", "甲乙丙丁戊【2】\r\n"},
    };
    for (const Source source : {Source::Screen, Source::Copy, Source::Picture, Source::Follow}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.command) + Named(source));
            EmptyRunDirectory();
            UseBank(bank);
            Answer(source, "甲乙丙丁戊");
            ASSERT_EQ(List()->Selection(), RowOf(bank[1]));
            EXPECT_EQ(Box()->text(), Q("甲乙丙丁戊【2】"));
            EXPECT_EQ(Caption(), Q("答案:2"));
            ChooseFromMenu(row.command);
            EXPECT_EQ(store_.mainBank.Lines(), row.bankAfter);
            EXPECT_EQ(RunFile(Gbk(row.file)), Gbk(row.written));
        }
    }
}

TEST_F(ChosenAnswerTest, TheVerdictShowsAsASelectedAnswerOrAsCandidatesWithTheReason) {
    const GbkText byWhom = Gbk("春眠不觉晓,作者是?【孟浩然】");
    const GbkText nextLine = Gbk("春眠不觉晓,下一句是?【处处闻啼鸟】");
    const GbkText question = Gbk("春眠不觉晓,作者是?");
    struct Row {
        const char* name;
        AnswerVerdict verdict;
        UnsureReason reason;
        std::size_t chosen;
        const char* answerText;
        const char* caption;
        int selected;
        const char* status;
    };
    const char* title = "知渡[发布于榕溪软件站][纯人工核对录入]";
    const Row rows[] = {
        {"sure, naming its option", AnswerVerdict::Sure, UnsureReason::None, 0, "B 孟浩然", "答案:B 孟浩然",
         0, "相似度92%"},
        {"sure, the second line", AnswerVerdict::Sure, UnsureReason::None, 1, "处处闻啼鸟", "答案:处处闻啼鸟",
         1, "相似度60%"},
        {"close answers", AnswerVerdict::Unsure, UnsureReason::CloseAnswers, 0, "", title, -1,
         "有2个相近答案"},
        {"low score", AnswerVerdict::Unsure, UnsureReason::LowScore, 0, "", title, -1, "没有足够相似的题目"},
        {"not in the bank", AnswerVerdict::Unsure, UnsureReason::NotInBank, 0, "", title, -1,
         "题库中没有这道题（相近题目：春眠不觉晓,作者是?）"},
        {"no option", AnswerVerdict::Unsure, UnsureReason::NoOptionMatches, 0, "", title, -1,
         "选项中没有题库里的答案"},
        {"no match", AnswerVerdict::NoMatch, UnsureReason::None, 0, "", title, -1, "没有足够相似的题目"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // An answer shown before, which must not stay.
        UseBank({byWhom, nextLine, Gbk("床前明月光【李白】")});
        ClickRow(RowOf(Gbk("床前明月光【李白】")));
        ChosenAnswer answer;
        answer.verdict = row.verdict;
        answer.reason = row.reason;
        answer.chosen = row.chosen;
        answer.answerText = Gbk(row.answerText);
        answer.closeAnswers = 2;
        answer.question = question;
        if (row.verdict != AnswerVerdict::NoMatch) answer.candidates = {{byWhom, 0.92}, {nextLine, 0.6}};
        window_->ShowChosenAnswer(answer);

        EXPECT_EQ(Caption(), Q(row.caption));
        EXPECT_EQ(Status(), Q(row.status));
        EXPECT_EQ(Rows().size(), answer.candidates.size());
        EXPECT_EQ(List()->Selection(), row.selected);
        EXPECT_EQ(Box()->toolTip(), Q("所答题目:春眠不觉晓,作者是?"));
        if (row.selected >= 0) {
            EXPECT_EQ(Box()->text(), Q(test::Utf8(Rows()[row.selected]).c_str()));
            EXPECT_TRUE(List()->IsChosen(row.selected));
        } else {
            EXPECT_EQ(Box()->text(), Q("春眠不觉晓,作者是?"));
            EXPECT_EQ(Box()->cursorPosition(), 0);
        }
    }
}

TEST_F(ChosenAnswerTest, EachCandidateShowsItsSimilarityInItsTooltip) {
    store_.mainBank.Assign({Gbk("独坐幽篁里,下一句是什么?【弹琴复长啸】")});
    window_->AnswerQuestion(Gbk("独坐幽篁里,下一句是什么?"));
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(RowTip(0), Q("相似度100%"));
    // Listed by a search, the same line has no score.
    Search("独坐幽篁里");
    EXPECT_EQ(RowTip(0), QString());
}

// A read that gives no text leaves neither the previous answer in the caption nor its lines.
TEST_F(ChosenAnswerTest, AReadWithoutTextShowsNoStaleAnswer) {
    struct Row {
        Recognition read;
        const char* status;
    };
    const Row rows[] = {{{RecognitionFailure::None, GbkText(), {}}, "未识别出文字"},
                        {{RecognitionFailure::None, GbkText(" \r\n"), {}}, "未识别出文字"},
                        {{RecognitionFailure::DataMissing, {}, "no data"}, "缺少中文识别数据"}};
    screen_ = PlainScreen();
    options::RememberRegion(QRect(0, 0, 120, 40));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.status);
        window_->AnswerQuestion(Gbk("独坐幽篁里,下一句是什么?"));
        ASSERT_EQ(Caption(), Q("答案:弹琴复长啸"));
        window_->ScreenAnswers().UseRecognizer(std::make_unique<test::GivenText>(row.read));
        window_->CaptureRememberedRegion();
        WaitForAnswer();
        EXPECT_EQ(Status(), Q(row.status));
        EXPECT_EQ(Caption(), Q("知渡[发布于榕溪软件站][纯人工核对录入]"));
        EXPECT_TRUE(Rows().empty());
    }
}

// Shown inside a long command, the emptied list would be filled again by the command.
TEST_F(ChosenAnswerTest, AReadWithoutTextDuringALongCommandShowsAfterIt) {
    UseLargeBank(5);
    screen_ = PlainScreen();
    options::RememberRegion(QRect(0, 0, 120, 40));
    window_->ScreenAnswers().UseRecognizer(std::make_unique<test::GivenText>(GbkText()));
    window_->CaptureRememberedRegion();

    window_->DeleteDuplicates();
    ASSERT_FALSE(window_->ScreenAnswers().Busy()) << "the command was over before the read";
    EXPECT_FALSE(Rows().empty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return Status() == Q("未识别出文字"); }, 5000));
    EXPECT_TRUE(Rows().empty());
}

// The window over the region would be read as the question, and answered from its own list.
TEST_F(ChosenAnswerTest, TheScreenIsGrabbedWithoutTheWindowOverTheRegion) {
    screen_ = PlainScreen();
    window_->ScreenAnswers().UseRecognizer(
        std::make_unique<test::GivenText>(Gbk("独坐幽篁里,下一句是什么?")));
    options::RememberRegion(window_->frameGeometry());
    window_->CaptureRememberedRegion();
    WaitForAnswer();
    EXPECT_EQ(shownAtGrab_, std::vector<bool>{false});
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(Caption(), Q("答案:弹琴复长啸"));

    // F2's still screen is all of the screen.
    window_->SelectScreenRegion();
    QTest::keyClick(WaitForOverlay(), Qt::Key_Escape);
    EXPECT_EQ(shownAtGrab_, (std::vector<bool>{false, false}));
    EXPECT_TRUE(window_->isVisible());

    // A region beside the window is read with the window where it is.
    window_->move(0, 0);
    const QRect beside(QPoint(ScreenSize().width() - 40, ScreenSize().height() - 20), QSize(40, 20));
    ASSERT_FALSE(window_->frameGeometry().intersects(beside));
    options::RememberRegion(beside);
    window_->CaptureRememberedRegion();
    WaitForAnswer();
    EXPECT_EQ(shownAtGrab_, (std::vector<bool>{false, false, true}));
}

TEST_F(ChosenAnswerTest, AQuestionCopiedAgainIsAnsweredAgain) {
    Answer(Source::Copy, "独坐幽篁里,下一句是什么?");
    EXPECT_EQ(Caption(), Q("答案:弹琴复长啸"));
    Search("床前明月光");
    EXPECT_NE(Caption(), Q("答案:弹琴复长啸"));
    Answer(Source::Copy, "独坐幽篁里,下一句是什么?");
    EXPECT_EQ(Caption(), Q("答案:弹琴复长啸"));
}

TEST_F(ChosenAnswerTest, TheStillScreenSaysWhatToDo) {
    screen_ = PlainScreen();
    window_->SelectScreenRegion();
    RegionOverlay* overlay = WaitForOverlay();
    ASSERT_NE(overlay, nullptr);
    const QImage shown = overlay->grab().toImage();
    // The dimmed white screen, but for the hint's dark box near the top.
    int dark = 0;
    for (int y = 0; y < shown.height() / 4; ++y)
        for (int x = 0; x < shown.width(); ++x)
            dark += qGray(shown.pixel(x, y)) < 100 ? 1 : 0;
    EXPECT_GT(dark, 0);
    overlay->close();
}

} // namespace
} // namespace zhidu
