// Answers from the screen and the clipboard through the real window: F2's overlay over a supplied
// still image, F3 on the remembered region, the real recogniser, the clipboard watch and the
// options, each remembered in the settings of the test's own configuration folder.
#include "bank/embedded_banks.h"
#include "tests/support/random_bank.h"
#include "tests/ui/command_fixture.h"
#include "ui/answer_options.h"
#include "ui/region_overlay.h"
#include "ui/screen_answer.h"

#include <QClipboard>
#include <QFont>
#include <QPainter>
#include <QSettings>
#include <QTimer>

#include <cstdlib>

namespace zhidu {
namespace {

using test::Gbk;
using test::Q;

// Every process of this test program keeps its settings in a folder of its own, so that no test
// reads the user's options or leaves its own behind.
const bool kOwnSettings = [] {
    static test::TempDir folder;
    setenv("XDG_CONFIG_HOME", folder.Path().c_str(), 1);
    return true;
}();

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

// The screen as the test sets it; none at all stands for a session that allows no capture.
class SuppliedScreen : public ScreenCapture {
  public:
    explicit SuppliedScreen(std::optional<QImage>* screen) : screen_(screen) {}
    std::optional<QImage> GrabScreen() override { return *screen_; }

  private:
    std::optional<QImage>* screen_;
};

// A recogniser that fails as the real one does when the module, its data, the picture's size or
// the time allowed is wrong.
class FailingRecognizer : public TextRecognizer {
  public:
    explicit FailingRecognizer(RecognitionFailure failure) : failure_(failure) {}
    Recognition Recognize(const GreyPicture&) override { return {failure_, {}, "the reason"}; }

  private:
    RecognitionFailure failure_;
};

class ScreenAnswerTest : public test::CommandTest {
  protected:
    ScreenAnswerTest() {
        QSettings(QStringLiteral("zhidu"), QStringLiteral("zhidu")).clear();
        Supply(*window_);
    }

    void Supply(MainWindow& window) {
        window.ScreenAnswers().UseCapture(std::make_unique<SuppliedScreen>(&screen_));
    }

    QString Caption() const { return test::Q(test::Utf8(window_->Caption()).c_str()); }
    // Waits for the recognition to come back to the window.
    void WaitForAnswer() {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window_->ScreenAnswers().Busy(); }, 20000));
    }

    QAction* MenuEntry(const char* utf8) const {
        for (QAction* action : Find<QMenu>("列表框菜单")->actions())
            if (action->text() == Q(utf8)) return action;
        ADD_FAILURE() << "no menu entry " << utf8;
        return nullptr;
    }

    // Drags on the shown overlay from `from` to `to`, in the overlay's own coordinates.
    void Drag(QPoint from, QPoint to) {
        RegionOverlay* overlay = window_->ScreenAnswers().Overlay();
        ASSERT_NE(overlay, nullptr);
        QTest::mousePress(overlay, Qt::LeftButton, {}, from);
        QTest::mouseMove(overlay, (from + to) / 2);
        QTest::mouseMove(overlay, to);
        QTest::mouseRelease(overlay, Qt::LeftButton, {}, to);
    }

    // The overlay's size: the screen in logical pixels, over which the still image is stretched.
    static QSize ScreenSize() { return QGuiApplication::primaryScreen()->geometry().size(); }

    std::optional<QImage> screen_;
};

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
    QTest::keyClick(window_->ScreenAnswers().Overlay(), Qt::Key_Escape);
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
    EXPECT_EQ(Status(), Q("Wayland下无法截屏"));
    window_->SelectScreenRegion();
    EXPECT_EQ(window_->ScreenAnswers().Overlay(), nullptr);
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
    EXPECT_EQ(Box()->text(), Q("3.独坐幽篁里,下一句是什么?"));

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
    EXPECT_EQ(Box()->text(), Q("独坐幽篁里,下一句是什么?"));
    EXPECT_EQ(Status(), Q("略去2个GBK外字符"));
    EXPECT_EQ(Caption(), Q("答案:弹琴复长啸"));
    // Nothing left that GBK can hold: no question, nothing changes.
    QGuiApplication::clipboard()->setText(Q("😀"));
    QCoreApplication::processEvents();
    EXPECT_EQ(Box()->text(), Q("独坐幽篁里,下一句是什么?"));
}

// A copy made while a long command works is answered when the command is over: answered at once,
// it would read the bank and the list half-changed.
TEST_F(ScreenAnswerTest, ACopyDuringALongCommandIsAnsweredAfterIt) {
    test::RandomGbk random(3);
    TextList bank = SplitText(DefaultBank(), kLineEnd);
    for (GbkText& line : test::RandomBank(random, 60000, 16))
        bank.push_back(std::move(line));
    UseBank(bank);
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

TEST_F(ScreenAnswerTest, StayOnTopIsRememberedAndKeepsTheWindowShown) {
    MenuEntry("窗口置顶")->trigger();
    EXPECT_TRUE(window_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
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
