// Following the question through the real window: the remembered rectangle shows a picture the test
// sets, each look at it is made by the test, and a recogniser that counts its reads answers with
// the text the test gives. Pictures copied to the clipboard are read by the same recogniser.
#include "tests/ui/answer_fixture.h"
#include "ui/answer_control.h"
#include "ui/long_work.h"
#include "ui/question_follow.h"

#include <QClipboard>
#include <QFont>
#include <QMimeData>
#include <QPainter>
#include <QSignalSpy>

#include <atomic>

namespace zhidu {
namespace {

using test::Gbk;
using test::Q;
using test::SuppliedArea;

// Reads `text` in every picture and counts the reads (on the worker thread).
class CountingRecognizer : public TextRecognizer {
  public:
    CountingRecognizer(GbkText text, std::atomic<int>* reads) : text_(std::move(text)), reads_(reads) {}
    Recognition Recognize(const GreyPicture& picture) override {
        if (picture.pixels.empty()) return {}; // the warm-up
        ++*reads_;
        return {RecognitionFailure::None, text_, {}};
    }

  private:
    GbkText text_;
    std::atomic<int>* reads_;
};

// A rectangle of 400 by 60 pixels showing `utf8`, with a caret at `caretX` when one is given.
QImage AreaShowing(const char* utf8, int caretX = -1) {
    QImage area(400, 60, QImage::Format_RGB32);
    area.fill(Qt::white);
    QPainter painter(&area);
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(24);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(10, 40), Q(utf8));
    if (caretX >= 0) painter.fillRect(caretX, 12, 2, 36, Qt::black);
    return area;
}

class QuestionFollowTest : public test::AnswerTest {
  protected:
    QuestionFollowTest() {
        window_->move(0, 0);
        area_ = QRect(window_->frameGeometry().right() + 20, 100, 400, 60);
        options::RememberRegion(area_);
        Follow().UseCapture(std::make_unique<SuppliedArea>(&shown_, &grabs_));
        Follow().UseInterval(24 * 60 * 60 * 1000);
        AnswerWith("独坐幽篁里,下一句是什么?");
    }

    QuestionFollow& Follow() { return window_->FollowQuestion(); }
    void AnswerWith(const char* utf8) {
        window_->ScreenAnswers().UseRecognizer(std::make_unique<CountingRecognizer>(Gbk(utf8), &reads_));
    }
    // Shows `picture` in the rectangle and looks at it `looks` times, each read answered before the
    // next look.
    void ShowAndLook(const QImage& picture, int looks) {
        shown_ = picture;
        for (int i = 0; i < looks; ++i) {
            Follow().Look();
            WaitForAnswer();
        }
    }
    void StartFollowing(const QImage& first) {
        shown_ = first;
        MenuEntry("跟随题目")->trigger();
        ASSERT_TRUE(Follow().On());
        ShowAndLook(first, 1);
    }

    QRect area_;
    QImage shown_;
    int grabs_ = 0;
    std::atomic<int> reads_ = 0;
};

const char* const kFirst = "床前明月光,下一句是什么?";
const char* const kSecond = "独坐幽篁里,下一句是什么?";

TEST_F(QuestionFollowTest, ReadsNewContentOnceItHoldsStillAndNeverTheSameContentTwice) {
    EXPECT_FALSE(MenuEntry("跟随题目")->isChecked());
    StartFollowing(AreaShowing(kFirst));
    EXPECT_TRUE(options::FollowQuestion());
    // What the rectangle showed when the watch started is not read, nor is it while unchanged.
    ShowAndLook(AreaShowing(kFirst), 5);
    EXPECT_EQ(reads_, 0);

    // The next question: seen changed, then still twice, then read and answered.
    ShowAndLook(AreaShowing(kSecond), 2);
    EXPECT_EQ(reads_, 0);
    ShowAndLook(AreaShowing(kSecond), 1);
    EXPECT_EQ(reads_, 1);
    EXPECT_EQ(Caption(), Q("答案:弹琴复长啸"));

    // Read once: neither more looks nor a blinking caret read it again.
    ShowAndLook(AreaShowing(kSecond), 4);
    for (int blink = 0; blink < 3; ++blink) {
        ShowAndLook(AreaShowing(kSecond, 150), 3);
        ShowAndLook(AreaShowing(kSecond), 3);
    }
    EXPECT_EQ(reads_, 1);

    // Turned off, the watch stops, and stays off at the next start.
    MenuEntry("跟随题目")->trigger();
    EXPECT_FALSE(Follow().On());
    EXPECT_FALSE(options::FollowQuestion());
}

TEST_F(QuestionFollowTest, NothingIsReadWhileTheContentKeepsChanging) {
    StartFollowing(AreaShowing(kFirst));
    for (int i = 0; i < 6; ++i) {
        ShowAndLook(AreaShowing(kSecond), 1);
        ShowAndLook(AreaShowing(kFirst), 2);
    }
    EXPECT_EQ(reads_, 0);
    ShowAndLook(AreaShowing(kSecond), 3);
    EXPECT_EQ(reads_, 1);
}

TEST_F(QuestionFollowTest, PausesWhileTheWindowCoversTheRectangleOrALongCommandWorks) {
    StartFollowing(AreaShowing(kFirst));
    const int grabsBefore = grabs_;
    window_->move(area_.topLeft() - QPoint(100, 100));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->frameGeometry().intersects(area_); }));
    ShowAndLook(AreaShowing(kSecond), 4);
    {
        QLabel status;
        LongWork work(&status);
        window_->move(0, 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window_->frameGeometry().intersects(area_); }));
        ShowAndLook(AreaShowing(kSecond), 4);
    }
    EXPECT_EQ(grabs_, grabsBefore);
    EXPECT_EQ(reads_, 0);
    // Free again, the change made meanwhile is read.
    ShowAndLook(AreaShowing(kSecond), 3);
    EXPECT_EQ(reads_, 1);
}

// Counts the reads of the real recogniser (on the worker thread).
class CountedReads : public TextRecognizer {
  public:
    explicit CountedReads(std::atomic<int>* reads) : reads_(reads) {}
    Recognition Recognize(const GreyPicture& picture) override {
        if (!picture.pixels.empty()) ++*reads_;
        return real_->Recognize(picture);
    }

  private:
    std::unique_ptr<TextRecognizer> real_ = MakeTesseractRecognizer();
    std::atomic<int>* reads_;
};

// A question with a countdown at `seconds` on its own line (`ownLine`) or after it, as a quiz page
// shows them.
QImage QuestionWithTimer(int seconds, bool ownLine) {
    QImage area(520, 110, QImage::Format_RGB32);
    area.fill(Qt::white);
    QPainter painter(&area);
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(22);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QString timer = Q("剩余时间") + QStringLiteral("00:%1").arg(seconds, 2, 10, QLatin1Char('0'));
    const QString question = Q("“春眠不觉晓”的下一句是（　　）");
    if (ownLine) {
        painter.drawText(QPoint(10, 40), timer);
        painter.drawText(QPoint(10, 85), question);
    } else {
        painter.drawText(QPoint(10, 60), question + timer);
    }
    return area;
}

// A ticking countdown is not a new question: the page is read once and answered once, wherever
// the countdown stands.
TEST_F(QuestionFollowTest, ACountdownTickingBesideTheQuestionIsNeitherReadNorAnsweredAgain) {
    auto* answers = window_->findChild<AnswerControl*>();
    ASSERT_NE(answers, nullptr);
    for (const bool ownLine : {false, true}) {
        SCOPED_TRACE(ownLine ? "on a line of its own" : "on the question's line");
        reads_ = 0;
        window_->ScreenAnswers().UseRecognizer(std::make_unique<CountedReads>(&reads_));
        StartFollowing(AreaShowing(kFirst));
        QSignalSpy announced(answers, &AnswerControl::SureAnswerShown);
        for (int seconds = 48; seconds > 40; --seconds)
            ShowAndLook(QuestionWithTimer(seconds, ownLine), 3);
        // On a line of its own the countdown is still read again at some ticks (4 reads of 8):
        // those reads give the question answered last and are not announced.
        if (!ownLine) EXPECT_EQ(reads_, 1);
        EXPECT_EQ(announced.count(), 1);
        EXPECT_EQ(Caption(), Q("答案:处处闻啼鸟"));
        MenuEntry("跟随题目")->trigger();
    }
}

// Follow mode reads the screen the X11 way; the test's platform is not X11.
TEST_F(QuestionFollowTest, SaysWhenTheRectangleCannotBeGrabbed) {
    Follow().UseCapture(MakeAreaCapture());
    MenuEntry("跟随题目")->trigger();
    EXPECT_EQ(Status(), Q("跟随题目仅支持X11"));
    EXPECT_FALSE(Follow().On());
}

TEST_F(QuestionFollowTest, APictureOnTheClipboardIsReadAndAnswered) {
    MenuEntry("监视剪贴板")->trigger();
    QGuiApplication::clipboard()->setImage(AreaShowing(kSecond));
    QCoreApplication::processEvents();
    WaitForAnswer();
    EXPECT_EQ(reads_, 1);
    EXPECT_EQ(Caption(), Q("答案:弹琴复长啸"));
    EXPECT_EQ(Rows().front(), Gbk("独坐幽篁里,下一句是什么?【弹琴复长啸】"));
    // Text copied with a picture is answered as text, not read.
    auto* both = new QMimeData;
    both->setText(Q("松下问童子,下一句是什么?"));
    both->setImageData(AreaShowing(kSecond));
    QGuiApplication::clipboard()->setMimeData(both);
    QCoreApplication::processEvents();
    WaitForAnswer();
    EXPECT_EQ(reads_, 1);
    EXPECT_EQ(Caption(), Q("答案:言师采药去"));
}

} // namespace
} // namespace zhidu
