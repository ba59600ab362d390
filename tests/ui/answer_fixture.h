// Test helper: the window with answers from the screen and the clipboard at hand. The screen is a
// picture the test supplies, the recogniser the real one or a text the test gives, and every
// grab notes whether the window was shown at that moment. Settings go to a folder of the test
// program's own (own_settings.h).
#pragma once

#include "bank/embedded_banks.h"
#include "platform/area_capture.h"
#include "tests/support/random_bank.h"
#include "tests/ui/command_fixture.h"
#include "tests/ui/own_settings.h"
#include "ui/answer_options.h"
#include "ui/region_overlay.h"
#include "ui/screen_answer.h"

#include <QSettings>

#include <cstdlib>
#include <functional>
#include <vector>

namespace zhidu::test {

// The rectangle that follow mode watches, as the test sets it, and how often it was grabbed.
class SuppliedArea : public AreaCapture {
  public:
    SuppliedArea(const QImage* shown, int* grabs) : shown_(shown), grabs_(grabs) {}
    std::optional<QImage> GrabArea(QRect) override {
        ++*grabs_;
        return *shown_;
    }

  private:
    const QImage* shown_;
    int* grabs_;
};

// The screen as the test sets it; none at all stands for a session that allows no capture.
class SuppliedScreen : public ScreenCapture {
  public:
    SuppliedScreen(std::optional<QImage>* screen, std::function<void()> grabbed)
        : screen_(screen), grabbed_(std::move(grabbed)) {}
    void GrabScreen(std::function<void(Screenshot)> done) override {
        grabbed_();
        if (*screen_) {
            done({**screen_, CaptureFailure::None});
        } else {
            done({{}, CaptureFailure::Unavailable});
        }
    }

  private:
    std::optional<QImage>* screen_;
    std::function<void()> grabbed_;
};

// Reads `text` in any picture, or fails as it is told.
class GivenText : public TextRecognizer {
  public:
    explicit GivenText(GbkText text) : read_{RecognitionFailure::None, std::move(text), {}} {}
    explicit GivenText(Recognition read) : read_(std::move(read)) {}
    Recognition Recognize(const GreyPicture&) override { return read_; }

  private:
    Recognition read_;
};

class AnswerTest : private FirstStartOptions, public CommandTest {
  protected:
    // The default bank and 60,000 random lines: large enough that a command on it works long enough
    // for a copy or a read to arrive meanwhile.
    void UseLargeBank(unsigned seed) {
        test::RandomGbk random(seed);
        TextList bank = SplitText(DefaultBank(), kLineEnd);
        for (GbkText& line : test::RandomBank(random, 60000, 16))
            bank.push_back(std::move(line));
        UseBank(bank);
    }

    AnswerTest() { Supply(*window_); }

    void Supply(MainWindow& window) {
        window.ScreenAnswers().UseCapture(std::make_unique<SuppliedScreen>(
            &screen_, [this] { shownAtGrab_.push_back(window_->isVisible()); }));
    }

    QString Caption() const { return Q(Utf8(window_->Caption()).c_str()); }
    // Waits for the grab and the recognition to come back to the window.
    void WaitForAnswer() {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window_->ScreenAnswers().Busy(); }, 20000));
    }
    // F2's overlay, once the screen is grabbed.
    RegionOverlay* WaitForOverlay() {
        EXPECT_TRUE(QTest::qWaitFor([&] { return window_->ScreenAnswers().Overlay() != nullptr; }));
        return window_->ScreenAnswers().Overlay();
    }

    QAction* MenuEntry(const char* utf8) const {
        for (QAction* action : Find<QMenu>("列表框菜单")->actions())
            if (action->text() == Q(utf8)) return action;
        ADD_FAILURE() << "no menu entry " << utf8;
        return nullptr;
    }

    // Drags on the overlay from `from` to `to`, in the overlay's own coordinates.
    void Drag(QPoint from, QPoint to) {
        RegionOverlay* overlay = WaitForOverlay();
        ASSERT_NE(overlay, nullptr);
        QTest::mousePress(overlay, Qt::LeftButton, {}, from);
        QTest::mouseMove(overlay, (from + to) / 2);
        QTest::mouseMove(overlay, to);
        QTest::mouseRelease(overlay, Qt::LeftButton, {}, to);
    }

    // The overlay's size: the screen in logical pixels, over which the still image is stretched.
    static QSize ScreenSize() { return QGuiApplication::primaryScreen()->geometry().size(); }
    static QImage PlainScreen() {
        QImage screen(ScreenSize(), QImage::Format_RGB32);
        screen.fill(Qt::white);
        return screen;
    }

    std::optional<QImage> screen_;
    // For every grab, whether the window was shown.
    std::vector<bool> shownAtGrab_;
};

} // namespace zhidu::test
