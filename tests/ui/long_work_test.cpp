#include "tests/support/failing_file_io.h"
#include "tests/support/random_bank.h"
#include "tests/support/temp_dir.h"
#include "tests/support/window_fixture.h"
#include "ui/hit_list.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace zhidu {
namespace {

using test::Gbk;
using test::Q;

// Watches the window while a command runs: the percentages its status label paints, the cursor,
// and whether a timer still fires. On its first tick it types "x" the way the window system
// delivers a key, so the test can see when the key is handled.
class Watch : public QObject {
  public:
    explicit Watch(QLabel* status) : status_(status) {
        status_->installEventFilter(this);
        ticker_.setInterval(5);
        connect(&ticker_, &QTimer::timeout, this, [this] { Tick(); });
        ticker_.start();
    }

    int ticks = 0;
    int paints = 0;
    bool busyCursor = false;
    std::vector<QString> busyTexts; // 正在处理 and what follows it, in the order painted
    std::vector<int> percents;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == status_ && event->type() == QEvent::Paint) {
            ++paints;
            const QString text = status_->text();
            if (text.startsWith(Q("正在处理"))) busyTexts.push_back(text);
            if (text.startsWith(Q("正在处理")) && text.endsWith(QLatin1Char('%')))
                percents.push_back(text.mid(4, text.size() - 5).toInt());
        }
        return false;
    }

  private:
    void Tick() {
        if (ticks++ == 0) {
            QWindow* window = status_->window()->windowHandle();
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                window, QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                window, QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        }
        const QCursor* cursor = QApplication::overrideCursor();
        busyCursor = busyCursor || (cursor != nullptr && cursor->shape() == Qt::WaitCursor);
    }

    QLabel* status_;
    QTimer ticker_;
};

class LongWorkTest : public test::WindowTest {
  protected:
    // A bank large enough that each command lasts many report intervals, in the window and in a
    // file, and the window shown with the focus in the search box.
    void SetUp() override {
        test::RandomGbk random(15);
        const TextList lines = test::RandomBank(random, 60000, 16);
        GbkText file;
        for (const GbkText& line : lines)
            file.append(line).append("\r\n");
        bankFile_ = folder_.Write("bank.txt", file).string();
        store_.mainBank.Assign(lines);
        window_->show();
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        Find<QLineEdit>("搜索编辑框")->setFocus();
        QApplication::processEvents();
    }
    QLabel* Status() const { return Find<QLabel>("信息透明标签"); }

    test::TempDir folder_;
    std::string bankFile_;
};

// While the command works the window paints its progress, the timer runs and the cursor is busy;
// the key typed meanwhile waits until the command is over, so it never runs inside it.
TEST_F(LongWorkTest, LongCommandsPaintProgressAndHoldUserInputBack) {
    struct Row {
        const char* name;
        std::function<void()> command;
        const char* statusAfter; // nullptr: the status from before the command
    };
    const Row rows[] = {
        {"delete duplicates", [this] { window_->DeleteDuplicates(); }, "处理完成"},
        {"load a bank file",
         [this] {
             dialogs_.openAnswers.push_back(bankFile_);
             window_->LoadMainBank(BankSource::ChosenFile);
         },
         nullptr},
        // The save runs aside; its share done is not known, so 正在处理 stands alone.
        {"delete an entry, saved to a slow disk",
         [this] {
             test::FailingFiles slowDisk;
             slowDisk.calls.afterWrite = [](std::size_t) {
                 std::this_thread::sleep_for(std::chrono::milliseconds(300));
             };
             List()->setCurrentIndex(List()->model()->index(0, 0));
             window_->DeleteEntry();
         },
         nullptr},
    };
    auto* searchBox = Find<QLineEdit>("搜索编辑框");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        searchBox->clear();
        const QString statusBefore = Status()->text();
        Watch watch(Status());
        row.command();

        EXPECT_GT(watch.ticks, 1) << "the timer never ran during the command";
        EXPECT_GT(watch.paints, 0) << "the window never painted during the command";
        EXPECT_FALSE(watch.busyTexts.empty()) << "no progress shown";
        EXPECT_TRUE(std::is_sorted(watch.percents.begin(), watch.percents.end())) << "the progress went back";
        EXPECT_TRUE(watch.busyCursor);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy cursor stayed";
        EXPECT_EQ(Status()->text(), row.statusAfter ? Q(row.statusAfter) : statusBefore);
        EXPECT_FALSE(searchBox->text().contains(QLatin1Char('x'))) << "a key was handled inside the command";
        QApplication::processEvents();
        EXPECT_TRUE(searchBox->text().endsWith(QLatin1Char('x'))) << "the key typed meanwhile was lost";
    }
}

} // namespace
} // namespace zhidu
