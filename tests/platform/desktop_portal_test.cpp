// The desktop portal through a stand-in on a bus of the test's own: the screenshot that Wayland
// sessions capture with, and the global keys they grab.
#include "platform/portal_global_keys.h"
#include "platform/screen_capture.h"
#include "tests/support/private_bus.h"
#include "tests/support/qt_app.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

namespace zhidu {
namespace {

using Result = GlobalKeys::Result;

// Each test gets a fresh temporary folder and its own private bus, so no portal or file from one
// test is seen by another; bus_ is a unique_ptr so that a loop can swap in a new bus, and with it
// a new portal or none, for each case.
class DesktopPortalTest : public testing::Test {
  protected:
    // Makes sure the Qt application exists, which the event processing in Grab and in the tests'
    // qWaitFor loops relies on.
    DesktopPortalTest() { test::App(); }

    // Taken by value, so adding the log path leaves the caller's object alone; the whole config
    // reaches the portal program as one compact JSON argument, and the log it names is what
    // bus_->Log() reads back to check which calls the portal received.
    void StartPortal(QJsonObject config) {
        config.insert(QStringLiteral("log"), bus_->LogPath());
        bus_->StartStandIn({QStringLiteral(ZHIDU_PORTAL_STAND_IN),
                            QString::fromUtf8(QJsonDocument(config).toJson(QJsonDocument::Compact))},
                           QStringLiteral("org.freedesktop.portal.Desktop"));
    }

    // A picture written an hour ago, as one the user kept would be.
    QString OldPicture() {
        const QString path = Place("kept.png");
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::red);
        picture.save(path);
        // The hour of age marks the picture as one that existed before any request, which is what
        // the removal checks below rely on to tell it from a file made for the capture.
        MakeAnHourOld(path);
        return path;
    }

    // Set once the file is written and closed, so that no late flush of its contents brings the
    // time back to now.
    static void MakeAnHourOld(const QString& path) {
        const std::filesystem::path file = path.toStdString();
        // The time is taken from file_time_type's own clock, so no clock conversion is needed: now
        // minus one hour.
        std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() -
                                                   std::chrono::hours(1));
    }

    Screenshot Grab() {
        // A fresh capture on the private bus per call, so each Grab talks to whatever portal is on
        // bus_ at that moment.
        std::unique_ptr<ScreenCapture> capture = MakePortalCapture(bus_->Bus());
        std::optional<Screenshot> shot;
        capture->GrabScreen([&](Screenshot answer) { shot = std::move(answer); });
        // Processes events for up to 10 seconds until the callback has stored an answer.
        EXPECT_TRUE(QTest::qWaitFor([&] { return shot.has_value(); }, 10000));
        // When no answer came, an empty image with CaptureFailure::None is returned, so a timeout
        // also fails the caller's checks on the image or on the failure.
        return shot.value_or(Screenshot{{}, CaptureFailure::None});
    }

    QStringList Pictures() const {
        // Only .png files directly in the folder, sorted by name, so a comparison against a
        // one-name list does not depend on listing order.
        return QDir(Place("")).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    }

    // Place("") gives the folder itself with a trailing separator, which lets the row loop below
    // append a number to make a subfolder.
    QString Place(const char* name) const { return QString::fromStdString((folder_.Path() / name).string()); }

    test::TempDir folder_;
    // Built before keys_ in the derived fixture, so PortalGlobalKeysTest's keys_ is bound to this
    // first bus.
    std::unique_ptr<test::PrivateBus> bus_ = std::make_unique<test::PrivateBus>();
};

TEST_F(DesktopPortalTest, TheScreenshotIsReadAndOnlyTheFileMadeForItRemoved) {
    const QString kept = OldPicture();
    // The portal's fresh file: read, then removed.
    StartPortal({{"screenshot", QJsonObject{{"picture", kept}, {"copy", true}}}});
    Screenshot shot = Grab();
    EXPECT_EQ(shot.failure, CaptureFailure::None);
    EXPECT_EQ(shot.image.size(), QSize(40, 20));
    EXPECT_EQ(shot.image.pixelColor(5, 5), QColor(Qt::red));
    // Only kept.png remains: the new file was removed after it was read, and the older original
    // was not touched.
    EXPECT_EQ(Pictures(), QStringList{QStringLiteral("kept.png")});
    // The request was made without asking the user to pick a region.
    EXPECT_TRUE(bus_->Log().contains(QStringLiteral("Screenshot interactive=False")));
}

TEST_F(DesktopPortalTest, AnOlderFileThePortalPointsToIsKept) {
    const QString kept = OldPicture();
    // Without "copy" the portal names kept.png itself, an hour old, so it is read but must stay.
    StartPortal({{"screenshot", QJsonObject{{"picture", kept}}}});
    EXPECT_EQ(Grab().image.size(), QSize(40, 20));
    EXPECT_EQ(Pictures(), QStringList{QStringLiteral("kept.png")});
}

TEST_F(DesktopPortalTest, EveryFailedScreenshotSaysWhy) {
    const QString kept = OldPicture();
    const QString notAPicture = Place("notes.txt");
    {
        // Scoped so the file is written and closed before it is aged below.
        QFile text(notAPicture);
        text.open(QIODevice::WriteOnly);
        text.write("not a picture");
    }
    // Older than any request of the test, so that it is a file the portal only points to, whatever
    // the second the request falls in.
    MakeAnHourOld(notAPicture);
    // A portal of nullopt means no portal is started on that row's bus at all.
    const struct {
        const char* what;
        std::optional<QJsonObject> portal;
        CaptureFailure failure;
    } cases[] = {
        {"the user said no", QJsonObject{{"screenshot", QJsonObject{{"picture", kept}, {"response", 1}}}},
         CaptureFailure::Refused},
        {"the desktop said no", QJsonObject{{"screenshot", QJsonObject{{"picture", kept}, {"response", 2}}}},
         CaptureFailure::Refused},
        {"no picture in the file", QJsonObject{{"screenshot", QJsonObject{{"picture", notAPicture}}}},
         CaptureFailure::Unreadable},
        {"a portal without screenshots", QJsonObject{{"shortcuts", QJsonObject{}}}, CaptureFailure::NoPortal},
        {"no portal at all", std::nullopt, CaptureFailure::NoPortal},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        // A new bus per row, so the portal started for an earlier row cannot answer this one.
        bus_ = std::make_unique<test::PrivateBus>();
        if (row.portal) StartPortal(*row.portal);
        const Screenshot shot = Grab();
        EXPECT_EQ(shot.failure, row.failure);
        EXPECT_TRUE(shot.image.isNull());
    }
    // No failed capture removed either file, whichever row named it.
    EXPECT_TRUE(QFile::exists(kept));
    EXPECT_TRUE(QFile::exists(notAPicture));
}

// Whatever the portal names is opened without following a final link, read only when it is a
// regular file no larger than a screenshot, and removed only when it is a picture that decoded and
// was written for this request.
TEST_F(DesktopPortalTest, OnlyTheFreshPictureMadeForTheRequestIsRemoved) {
    // One small picture, saved by several rows into their own folders.
    QImage small(40, 20, QImage::Format_RGB32);
    small.fill(Qt::red);
    const struct {
        const char* what;
        // Each row builds its files in its own folder and returns what the portal will answer.
        std::function<QJsonObject(const QString& folder)> make; // the screenshot's answer
        CaptureFailure failure;
        bool removed;
    } rows[] = {
        {"a fresh picture",
         [&](const QString& folder) {
             small.save(folder + "/shot.png");
             // The original is aged so that only the portal's copy counts as written for this
             // request; that copy is the file expected to go.
             MakeAnHourOld(folder + "/shot.png");
             return QJsonObject{{"picture", folder + "/shot.png"}, {"copy", true}};
         },
         CaptureFailure::None, true},
        {"a picture dated in the future",
         [&](const QString& folder) {
             small.save(folder + "/shot.png");
             // A date a day ahead is not taken as written for the request: the picture is read,
             // but the file stays.
             std::filesystem::last_write_time((folder + "/shot.png").toStdString(),
                                              std::filesystem::file_time_type::clock::now() +
                                                  std::chrono::hours(24));
             return QJsonObject{{"picture", folder + "/shot.png"}};
         },
         CaptureFailure::None, false},
        {"a fresh file that is no picture",
         [&](const QString& folder) {
             QFile text(folder + "/notes.txt");
             EXPECT_TRUE(text.open(QIODevice::WriteOnly));
             text.write("a document saved while the portal waited");
             // The QFile closes when the lambda returns; with "copy" the portal's copy is a fresh
             // file that is no picture, which must stay in place.
             return QJsonObject{{"picture", text.fileName()}, {"copy", true}};
         },
         CaptureFailure::Unreadable, false},
        {"a link to a picture",
         [&](const QString& folder) {
             small.save(folder + "/kept.png");
             // A relative link to kept.png in the same folder: since the final link is not
             // followed, the capture is unreadable, and both the link and kept.png stay.
             std::filesystem::create_symlink("kept.png", (folder + "/shot.png").toStdString());
             return QJsonObject{{"picture", folder + "/shot.png"}};
         },
         CaptureFailure::Unreadable, false},
        {"a folder",
         [&](const QString& folder) {
             // A folder under a picture's name is not a regular file, so it is neither read nor
             // removed.
             QDir(folder).mkdir("shot.png");
             return QJsonObject{{"picture", folder + "/shot.png"}};
         },
         CaptureFailure::Unreadable, false},
        {"a fresh picture of 20000x20000 pixels",
         [&](const QString& folder) {
             QFile picture(folder + "/shot.png");
             EXPECT_TRUE(picture.open(QIODevice::WriteOnly));
             picture.write(QByteArray::fromHex("89504e470d0a1a0a0000000d4948445200004e2000004e200806000000"));
             return QJsonObject{{"picture", picture.fileName()}, {"copy", true}};
         },
         CaptureFailure::Unreadable, false},
        {"a fresh picture larger than any screenshot",
         [&](const QString& folder) {
             small.save(folder + "/shot.png");
             // The "grow" value, 300 << 20 = 314572800, goes to the portal along with the copy
             // request.
             return QJsonObject{{"picture", folder + "/shot.png"}, {"copy", true}, {"grow", 300 << 20}};
         },
         CaptureFailure::Unreadable, false},
    };
    // Row folders are numbered 1, 2, … so that no row's files show up in another's listings.
    int number = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const QString folder = Place("") + QString::number(++number);
        ASSERT_TRUE(QDir().mkpath(folder));
        const QJsonObject answer = row.make(folder);
        // QDir::System also lists FIFOs and links whose target is gone, so everything the row made
        // is counted.
        const QStringList before =
            QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
        bus_ = std::make_unique<test::PrivateBus>();
        StartPortal({{"screenshot", answer}});
        const Screenshot shot = Grab();
        EXPECT_EQ(shot.failure, row.failure);
        // The image is null exactly when the capture reports a failure.
        EXPECT_EQ(shot.image.isNull(), row.failure != CaptureFailure::None);
        // What the test made stays; the portal's own copy stays unless it is removed.
        const QStringList after =
            QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
        const bool copied = answer.value("copy").toBool();
        // Example: "a fresh file that is no picture" has notes.txt before (1 entry); the portal's
        // copy stays, so 2 are expected; "a fresh picture" with its copy removed expects 1 both
        // times.
        EXPECT_EQ(after.size(), before.size() + (copied && !row.removed ? 1 : 0))
            << after.join(' ').toStdString();
        // Every entry the test made survives, including kept.png behind the link.
        for (const QString& made : before)
            EXPECT_TRUE(after.contains(made)) << made.toStdString();
    }
}

// A FIFO would hold the open until a writer came; the window would freeze meanwhile. A writer comes
// after some seconds here all the same, so that a capture that waits fails instead of hanging.
TEST_F(DesktopPortalTest, AFifoIsNeitherWaitedOnNorRead) {
    const std::string fifo = Place("shot.png").toStdString();
    // A FIFO in place of the picture the portal will name.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::atomic<bool> answered = false;
    std::atomic<bool> writerCame = false;
    // For up to 3 seconds the writer only waits, leaving the capture time to block on the FIFO if
    // it ever would.
    std::thread writer([&] {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!answered && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        while (!answered) {
            // A non-blocking open for writing succeeds only while some reader holds the FIFO open,
            // so success here means the capture was sitting in an open that waits for a writer,
            // and this open releases it.
            const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                writerCame = true;
                close(fd);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    StartPortal({{"screenshot", QJsonObject{{"picture", Place("shot.png")}}}});
    const Screenshot shot = Grab();
    // Set only after Grab returns, which ends both of the writer's loops.
    answered = true;
    writer.join();
    EXPECT_FALSE(writerCame) << "the capture waited for a writer";
    EXPECT_EQ(shot.failure, CaptureFailure::Unreadable);
    // The FIFO is left in place.
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

TEST(PortalTrigger, NamesKeysAsThePortalDoes) {
    // Function keys keep their names, modifiers are written in capitals joined by '+', Meta
    // becomes LOGO, and letter keys are lower case.
    EXPECT_EQ(PortalTrigger(QKeySequence(Qt::Key_F3)), QStringLiteral("F3"));
    EXPECT_EQ(PortalTrigger(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A)), QStringLiteral("CTRL+SHIFT+a"));
    EXPECT_EQ(PortalTrigger(QKeySequence(Qt::META | Qt::ALT | Qt::Key_F2)), QStringLiteral("LOGO+ALT+F2"));
}

// Keys here are grabbed through keys_, which is bound to the fixture's first bus; a test that
// replaces bus_ must build its own PortalGlobalKeys.
class PortalGlobalKeysTest : public DesktopPortalTest {
  protected:
    // Grabs `key` as `id`; the result once the portal has answered, and the presses counted.
    std::optional<Result>& GrabKey(int id, QKeySequence key) {
        keys_.Grab(
            id, key, [this, id] { ++presses_[id]; }, [this, id](Result result) { results_[id] = result; });
        // Inserting an empty result here is what makes WaitForResults wait for this id.
        return results_[id];
    }
    // Done only when every id grabbed so far has an answer; the wait uses qWaitFor's default
    // timeout.
    void WaitForResults() {
        EXPECT_TRUE(QTest::qWaitFor([&] {
            for (const auto& [id, result] : results_)
                if (!result) return false;
            return true;
        }));
    }
    void Press(const char* shortcutId) {
        // A blocking call to the portal's test interface; it returns once the portal has handled
        // it, while the activation still reaches keys_ through the event loop.
        bus_->Bus().call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"),
                                                        QStringLiteral("/org/freedesktop/portal/desktop"),
                                                        QStringLiteral("org.zhidu.Test"),
                                                        QStringLiteral("Press"))
                         << QString::fromUtf8(shortcutId));
    }

    PortalGlobalKeys keys_{bus_->Bus()};
    std::map<int, std::optional<Result>> results_;
    std::map<int, int> presses_;
};

TEST_F(PortalGlobalKeysTest, BoundKeysRunTheirCallbackWhenThePortalActivatesThem) {
    // The portal reports key7 as already taken; as the BindShortcuts log shows, ids go to the
    // portal as "key" followed by the number.
    StartPortal({{"shortcuts", QJsonObject{{"taken", QJsonArray{"key7"}}}}});
    GrabKey(2, QKeySequence(Qt::Key_F2));
    GrabKey(3, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    GrabKey(7, QKeySequence(Qt::Key_F7));
    WaitForResults();
    EXPECT_EQ(results_[2], Result::Grabbed);
    EXPECT_EQ(results_[3], Result::Grabbed);
    EXPECT_EQ(results_[7], Result::Taken);
    // The keys grabbed together went to the portal in one list.
    EXPECT_EQ(bus_->Log().count(QStringLiteral("BindShortcuts")), 1);
    EXPECT_TRUE(bus_->Log().contains(QStringLiteral("BindShortcuts key2=F2 key3=CTRL+SHIFT+a key7=F7")));

    Press("key3");
    EXPECT_TRUE(QTest::qWaitFor([&] { return presses_[3] == 1; }));
    // Only the pressed key's callback ran.
    EXPECT_EQ(presses_[2], 0);

    keys_.ReleaseAll();
    // ReleaseAll closes the portal session; the test waits until the portal logs the Close.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bus_->Log().contains(QStringLiteral("Close")); }));
    Press("key3");
    // Lets any pending activation be delivered; the count stays at 1 because the released key has
    // no callback any more.
    QTest::qWait(0);
    EXPECT_EQ(presses_[3], 1);
}

TEST_F(PortalGlobalKeysTest, WithoutTheInterfaceEveryKeyIsUnsupported) {
    for (const bool portal : {true, false}) {
        SCOPED_TRACE(portal ? "a portal without global shortcuts" : "no portal at all");
        bus_ = std::make_unique<test::PrivateBus>();
        // Built on the new bus before any portal is started there.
        PortalGlobalKeys keys(bus_->Bus());
        // A portal that only offers screenshots.
        if (portal) StartPortal({{"screenshot", QJsonObject{}}});
        std::optional<Result> result;
        keys.Grab(
            1, QKeySequence(Qt::Key_F3), [] {}, [&](Result answer) { result = answer; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }));
        EXPECT_EQ(result, Result::Unsupported);
        // Known by now: a later grab is answered at once.
        result.reset();
        keys.Grab(
            2, QKeySequence(Qt::Key_F2), [] {}, [&](Result answer) { result = answer; });
        // No wait: the second grab is answered inside Grab itself.
        EXPECT_EQ(result, Result::Unsupported);
    }
}

} // namespace
} // namespace zhidu
