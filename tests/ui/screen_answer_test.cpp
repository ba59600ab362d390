// Answers from the screen and the clipboard through the real window: F2's overlay over a supplied
// still image, F3 on the remembered region, the real recogniser, the clipboard watch and the
// options, each remembered in the settings of the test's own configuration folder.
#include "bank/embedded_banks.h"
#include "tests/ui/answer_fixture.h"

#include <QClipboard>
#include <QFont>
#include <QMimeData>
#include <QPainter>
#include <QTimer>

#include <chrono>
#include <thread>

namespace zhidu {
namespace {

using test::Gbk;
using test::Q;

// A screen of the given size: light, with `utf8` drawn at `at` in a 24-pixel CJK face.
QImage ScreenShowing(QSize size, const char* utf8, QPoint at) {
    QImage screen(size, QImage::Format_RGB32);
    screen.fill(QColor(0xf4, 0xf4, 0xf0));
    QPainter painter(&screen);
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(24);
    painter.setFont(font);
    painter.setPen(QColor(0x20, 0x20, 0x20));
    painter.drawText(at, Q(utf8));
    painter.drawText(at + QPoint(0, 200), Q("与题目无关的一行字"));
    return screen;
}

// A recogniser that fails as the real one does when the module, its data, the picture's size or
// the time allowed is wrong.
class FailingRecognizer : public TextRecognizer {
  public:
    explicit FailingRecognizer(RecognitionFailure failure) : failure_(failure) {}
    Recognition Recognize(const GreyPicture&) override { return {failure_, {}, "the reason"}; }

  private:
    RecognitionFailure failure_;
};

// A recogniser that reads every picture as `utf8`, unsure of the characters of `unsureOf` alone.
class ScriptedRecognizer : public TextRecognizer {
  public:
    ScriptedRecognizer(const char* utf8, const char* unsureOf) : text_(Gbk(utf8)), unsureOf_(Gbk(unsureOf)) {}
    Recognition Recognize(const GreyPicture&) override {
        Recognition read{RecognitionFailure::None, text_, {}};
        for (std::size_t at = 0; at < text_.size();) {
            const std::size_t width = static_cast<unsigned char>(text_[at]) >= 0x80 ? 2 : 1;
            const bool unsure = !unsureOf_.empty() && unsureOf_ == text_.substr(at, width);
            read.symbols.push_back({at, width, 0, 0, 10, 10, unsure ? 40.0F : 99.0F});
            at += width;
        }
        return read;
    }

  private:
    GbkText text_;
    GbkText unsureOf_;
};

// Reads the question numbered by the picture's width less 100, as a slow recogniser would (a
// picture is still being read when the next is copied).
class QuestionByWidth : public TextRecognizer {
  public:
    explicit QuestionByWidth(std::vector<const char*> questions) : questions_(std::move(questions)) {}
    Recognition Recognize(const GreyPicture& picture) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return {
            RecognitionFailure::None, Gbk(questions_.at(static_cast<std::size_t>(picture.width - 100))), {}};
    }

  private:
    std::vector<const char*> questions_;
};

QImage PictureOfQuestion(int number) {
    QImage picture(100 + number, 30, QImage::Format_RGB32);
    picture.fill(Qt::white);
    return picture;
}

using ScreenAnswerTest = test::AnswerTest;

// 戌 for 成: a misreading the recogniser doubted is forgiven; one it was sure of is a question the
// bank lacks.
TEST_F(ScreenAnswerTest, TheRecognisersDoubtReachesTheVerdict) {
    const struct {
        const char* unsureOf;
        const char* caption;
    } rows[] = {
        {"戌", "答案:武帝祠前云欲散"},
        {"", "知渡[发布于榕溪软件站][纯人工核对录入]"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.unsureOf);
        window_->ScreenAnswers().UseRecognizer(
            std::make_unique<ScriptedRecognizer>("天外三峰削不戌,下一句是?", row.unsureOf));
        QImage picture(200, 40, QImage::Format_RGB32);
        picture.fill(Qt::white);
        ASSERT_TRUE(window_->ScreenAnswers().RecognisePicture(picture));
        WaitForAnswer();
        EXPECT_EQ(Caption(), Q(row.caption));
    }
}

TEST_F(ScreenAnswerTest, EverythingIsOffAtFirstStart) {
    EXPECT_FALSE(MenuEntry("监视剪贴板")->isChecked());
    EXPECT_FALSE(MenuEntry("窗口置顶")->isChecked());
    EXPECT_FALSE(window_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(options::RememberedRegion());
    // F3 before any region was chosen reads nothing and says what to do.
    QTest::keyClick(window_.get(), Qt::Key_F3);
    EXPECT_EQ(Status(), Q("先按F2框选题目"));
    EXPECT_FALSE(window_->ScreenAnswers().Busy());
}

TEST_F(ScreenAnswerTest, F2DragsARectangleOverTheStillScreenAndF3ReadsItAgain) {
    screen_ = ScreenShowing(ScreenSize(), "天外三峰削不成,下一句是?", QPoint(60, 140));
    QTest::keyClick(window_.get(), Qt::Key_F2);
    Drag(QPoint(50, 105), QPoint(420, 155));
    WaitForAnswer();
    ASSERT_FALSE(Rows().empty());
    EXPECT_EQ(Rows().front(), Gbk("天外三峰削不成,下一句是?【武帝祠前云欲散】"));
    EXPECT_EQ(List()->Selection(), 0);
    EXPECT_EQ(Caption(), Q("答案:武帝祠前云欲散"));
    EXPECT_TRUE(Box()->text().contains(Q("天外三峰削不成")));
    EXPECT_EQ(options::RememberedRegion(), QRect(QPoint(50, 105), QPoint(420, 155)));

    // Another question at the same place: F3 reads the remembered rectangle without a drag.
    screen_ = ScreenShowing(ScreenSize(), "维扬忆旧游,下一句是?", QPoint(60, 140));
    QTest::keyClick(window_.get(), Qt::Key_F3);
    EXPECT_EQ(window_->ScreenAnswers().Overlay(), nullptr);
    WaitForAnswer();
    EXPECT_EQ(Caption(), Q("答案:还将两行泪"));

    // A new window (the next start) remembers the rectangle too.
    screen_ = ScreenShowing(ScreenSize(), "天外三峰削不成,下一句是?", QPoint(60, 140));
    window_ = std::make_unique<MainWindow>(store_);
    Supply(*window_);
    window_->CaptureRememberedRegion();
    WaitForAnswer();
    EXPECT_EQ(Caption(), Q("答案:武帝祠前云欲散"));
}

TEST_F(ScreenAnswerTest, EscOrAClickWithoutADragChoosesNothing) {
    screen_ = ScreenShowing(ScreenSize(), "天外三峰削不成,下一句是?", QPoint(60, 140));
    window_->SelectScreenRegion();
    QTest::keyClick(WaitForOverlay(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window_->ScreenAnswers().Overlay() == nullptr; }));
    window_->SelectScreenRegion();
    Drag(QPoint(100, 100), QPoint(101, 101));
    EXPECT_FALSE(window_->ScreenAnswers().Busy());
    EXPECT_FALSE(options::RememberedRegion());
    EXPECT_EQ(window_->Caption(), Gbk("知渡[发布于榕溪软件站][纯人工核对录入]"));
}

TEST_F(ScreenAnswerTest, SaysWhyNothingCouldBeRead) {
    options::RememberRegion(QRect(0, 0, 200, 50));
    // No capture in this session (as on Wayland).
    window_->CaptureRememberedRegion();
    WaitForAnswer();
    EXPECT_EQ(Status(), Q("Wayland下无法截屏"));
    window_->SelectScreenRegion();
    WaitForAnswer();
    EXPECT_EQ(window_->ScreenAnswers().Overlay(), nullptr);
    EXPECT_EQ(Status(), Q("Wayland下无法截屏"));
    // A blank region.
    screen_ = QImage(ScreenSize(), QImage::Format_RGB32);
    screen_->fill(Qt::white);
    window_->CaptureRememberedRegion();
    WaitForAnswer();
    EXPECT_EQ(Status(), Q("未识别出文字"));
    // The recogniser failed: each cause has its own text, and the reason goes to the error stream.
    const struct {
        RecognitionFailure failure;
        const char* status;
    } failures[] = {
        {RecognitionFailure::ModuleMissing, "识别模块无法加载"},
        {RecognitionFailure::DataMissing, "缺少中文识别数据"},
        {RecognitionFailure::TooLarge, "选区过大"},
        {RecognitionFailure::TimedOut, "识别超时"},
    };
    for (const auto& row : failures) {
        SCOPED_TRACE(row.status);
        window_->ScreenAnswers().UseRecognizer(std::make_unique<FailingRecognizer>(row.failure));
        testing::internal::CaptureStderr();
        window_->CaptureRememberedRegion();
        WaitForAnswer();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "zhidu: the reason\n");
        EXPECT_EQ(Status(), Q(row.status));
        EXPECT_EQ(window_->Caption(), Gbk("知渡[发布于榕溪软件站][纯人工核对录入]"));
    }
}

TEST_F(ScreenAnswerTest, TheClipboardWatchAnswersEveryNewCopyWhileItIsOn) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const TextList before = Rows();
    clipboard->setText(Q("床前明月光,下一句是什么?"));
    QCoreApplication::processEvents();
    EXPECT_EQ(Rows(), before);

    MenuEntry("监视剪贴板")->trigger();
    // A question copied with its number and full-width punctuation.
    clipboard->setText(Q("3. 独坐幽篁里，下一句是什么？"));
    QCoreApplication::processEvents();
    ASSERT_FALSE(Rows().empty());
    EXPECT_EQ(Rows().front(), Gbk("独坐幽篁里,下一句是什么?【弹琴复长啸】"));
    EXPECT_EQ(Caption(), Q("答案:弹琴复长啸"));
    EXPECT_EQ(Box()->text(), Q("独坐幽篁里,下一句是什么?【弹琴复长啸】"));
    EXPECT_EQ(Box()->toolTip(), Q("所答题目:独坐幽篁里,下一句是什么?"));

    // Remembered: the next start watches at once; turned off, copies are left alone again.
    window_ = std::make_unique<MainWindow>(store_);
    EXPECT_TRUE(MenuEntry("监视剪贴板")->isChecked());
    clipboard->setText(Q("松下问童子,下一句是什么?"));
    QCoreApplication::processEvents();
    EXPECT_EQ(Caption(), Q("答案:言师采药去"));
    MenuEntry("监视剪贴板")->trigger();
    EXPECT_FALSE(options::ClipboardWatch());
    clipboard->setText(Q("床前明月光,下一句是什么?"));
    QCoreApplication::processEvents();
    EXPECT_EQ(Caption(), Q("答案:言师采药去"));
}

// As from typed text, characters GBK cannot hold are left out of a copied question, never turned
// into a '?', and the status label says how many.
TEST_F(ScreenAnswerTest, TheClipboardWatchLeavesOutWhatGbkCannotHold) {
    MenuEntry("监视剪贴板")->trigger();
    QGuiApplication::clipboard()->setText(Q("独坐幽篁里😀,下一句是什么€?"));
    QCoreApplication::processEvents();
    EXPECT_EQ(Box()->toolTip(), Q("所答题目:独坐幽篁里,下一句是什么?"));
    EXPECT_EQ(Status(), Q("略去2个GBK外字符"));
    EXPECT_EQ(Caption(), Q("答案:弹琴复长啸"));
    // Nothing left that GBK can hold: no question, nothing changes.
    QGuiApplication::clipboard()->setText(Q("😀"));
    QCoreApplication::processEvents();
    EXPECT_EQ(Box()->text(), Q("独坐幽篁里,下一句是什么?【弹琴复长啸】"));
    EXPECT_EQ(Caption(), Q("答案:弹琴复长啸"));
}

// A copy made while a long command works is answered when the command is over: answered at once,
// it would read the bank and the list half-changed.
TEST_F(ScreenAnswerTest, ACopyDuringALongCommandIsAnsweredAfterIt) {
    UseLargeBank(3);
    MenuEntry("监视剪贴板")->trigger();
    QTimer copier;
    copier.setSingleShot(true);
    QObject::connect(&copier, &QTimer::timeout,
                     [] { QGuiApplication::clipboard()->setText(Q("独坐幽篁里,下一句是什么?")); });
    copier.start(0);

    window_->DeleteDuplicates();
    EXPECT_FALSE(copier.isActive()) << "the command was over before the copy";
    EXPECT_NE(Caption(), Q("答案:弹琴复长啸")) << "answered inside the command";
    EXPECT_TRUE(QTest::qWaitFor([&] { return Caption() == Q("答案:弹琴复长啸"); }, 5000));
    EXPECT_EQ(Rows().front(), Gbk("独坐幽篁里,下一句是什么?【弹琴复长啸】"));
}

// A picture copied while another is read waits, the last one only; until it is answered no earlier
// answer shows, and a text copied meanwhile outdates the picture read before it.
TEST_F(ScreenAnswerTest, OfPicturesCopiedWhileOneIsReadTheLastIsAnswered) {
    const std::vector<const char*> questions{"独坐幽篁里,下一句是什么?", "松下问童子,下一句是什么?",
                                             "维扬忆旧游,下一句是?", "天外三峰削不成,下一句是?"};
    const QString answers[] = {Q("答案:弹琴复长啸"), Q("答案:言师采药去"), Q("答案:还将两行泪"),
                               Q("答案:武帝祠前云欲散")};
    window_->ScreenAnswers().UseRecognizer(std::make_unique<QuestionByWidth>(questions));
    QStringList captions;
    QObject::connect(window_.get(), &QWidget::windowTitleChanged,
                     [&](const QString& title) { captions.append(title); });
    MenuEntry("监视剪贴板")->trigger();
    QClipboard* clipboard = QGuiApplication::clipboard();
    window_->AnswerQuestion(Gbk(questions[2]));
    ASSERT_EQ(Caption(), answers[2]);

    // Two pictures back to back: the second is answered, and the first never shows.
    captions.clear();
    clipboard->setImage(PictureOfQuestion(0));
    clipboard->setImage(PictureOfQuestion(1));
    EXPECT_EQ(Caption(), Q("知渡[发布于榕溪软件站][纯人工核对录入]"));
    EXPECT_EQ(Status(), Q("正在识别"));
    WaitForAnswer();
    EXPECT_EQ(Caption(), answers[1]);
    EXPECT_FALSE(captions.contains(answers[0]));

    // A flood, some of it read as it comes: it ends on the last picture's answer.
    for (int copy = 0; copy < 60; ++copy) {
        clipboard->setImage(PictureOfQuestion(copy % 4));
        if (copy % 7 == 0) QTest::qWait(5);
    }
    WaitForAnswer();
    EXPECT_EQ(Caption(), answers[59 % 4]);

    // A text copied while a picture is read is the newest question.
    clipboard->setImage(PictureOfQuestion(3));
    clipboard->setText(Q(questions[0]));
    WaitForAnswer();
    QTest::qWait(50);
    EXPECT_EQ(Caption(), answers[0]);
}

// Whatever the new question gives, an answer, a failed read or a picture that cannot be decoded, the
// previous answer and its similarity go first.
TEST_F(ScreenAnswerTest, ANewQuestionThatCannotBeReadClearsThePreviousAnswer) {
    // The header of a PNG of 20000x20000 pixels, more than Qt decodes.
    QByteArray huge = QByteArray::fromHex("89504e470d0a1a0a0000000d4948445200004e2000004e200806000000");
    const struct {
        const char* what;
        std::function<void()> copy;
        const char* status;
    } rows[] = {
        {"damaged picture bytes",
         [] {
             auto* data = new QMimeData;
             data->setData(QStringLiteral("application/x-qt-image"), "not a picture");
             QGuiApplication::clipboard()->setMimeData(data);
         },
         "复制的图片无法读取"},
        {"a picture too large to decode",
         [&] {
             auto* data = new QMimeData;
             data->setData(QStringLiteral("application/x-qt-image"), huge);
             QGuiApplication::clipboard()->setMimeData(data);
         },
         "复制的图片无法读取"},
        {"a picture the recogniser refuses",
         [this] {
             window_->ScreenAnswers().UseRecognizer(std::make_unique<test::GivenText>(
                 Recognition{RecognitionFailure::TooLarge, {}, "too large"}));
             QGuiApplication::clipboard()->setImage(PictureOfQuestion(0));
         },
         "选区过大"},
    };
    MenuEntry("监视剪贴板")->trigger();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        window_->AnswerQuestion(Gbk("独坐幽篁里,下一句是什么?"));
        ASSERT_EQ(Caption(), Q("答案:弹琴复长啸"));
        ASSERT_TRUE(Status().startsWith(Q("相似度")));
        testing::internal::CaptureStderr();
        row.copy();
        WaitForAnswer();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(Caption(), Q("知渡[发布于榕溪软件站][纯人工核对录入]"));
        EXPECT_EQ(Status(), Q(row.status));
        EXPECT_TRUE(Rows().empty());
    }
}

TEST_F(ScreenAnswerTest, StayOnTopIsRememberedAndKeepsTheWindowShown) {
    MenuEntry("窗口置顶")->trigger();
    EXPECT_TRUE(window_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(window_->windowFlags().testFlag(Qt::WindowMaximizeButtonHint)) << "the size stays fixed";
    EXPECT_TRUE(window_->isVisible());
    EXPECT_TRUE(options::StayOnTop());
    window_ = std::make_unique<MainWindow>(store_);
    EXPECT_TRUE(window_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    MenuEntry("窗口置顶")->trigger();
    EXPECT_FALSE(window_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(options::StayOnTop());
}

} // namespace
} // namespace zhidu
