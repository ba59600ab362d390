// The screenshot of the desktop portal, for Wayland sessions. The portal writes the picture to a
// file and answers with its address; the file is read, then removed when it is the picture the
// portal made for this request, so that every F3 does not leave a screenshot in the user's pictures.
// The address is the portal's word only: it may name a link, a FIFO, a folder, a document or an
// older picture of the user's, and none of these is followed, waited on or removed.
#include "platform/file_io.h"
#include "platform/input_file.h"
#include "platform/portal_request.h"
#include "platform/screen_capture.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTimer>
#include <QUrl>

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>

namespace zhidu {

namespace {

const QString kScreenshotInterface = QStringLiteral("org.freedesktop.portal.Screenshot");
// The program's windows stay hidden until the portal answers; a portal that does not, within the
// time a user takes to confirm its question, counts as a failed screenshot.
constexpr int kAnswerLimitMs = 30000;
// Several 4K screens of noise, as an uncompressed picture, stay below this.
constexpr off_t kLargestScreenshot = off_t{256} << 20;
// How far a file's time may lie past the portal's answer: none but a clock's rounding.
constexpr std::int64_t kClockSlackNs = 1'000'000'000;

// The system's clock as the file system reads it when it dates a file: the coarse clock, so that a
// file written after this moment is never dated before it.
std::int64_t FileClockNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

// Made for this request: a regular file of this user's, written after the request was made and not
// after the portal answered. A file the portal only points to (an older picture, a file dated in the
// future) is left alone.
bool MadeForRequest(const struct stat& file, std::int64_t asked) {
    const std::int64_t written = std::int64_t{file.st_mtim.tv_sec} * 1'000'000'000 + file.st_mtim.tv_nsec;
    return S_ISREG(file.st_mode) && file.st_uid == ::getuid() && written >= asked &&
           written <= FileClockNow() + kClockSlackNs;
}

// Removes `path` only while it still names the file that was read.
void RemoveIfStill(const QByteArray& path, const struct stat& read) {
    FileIo& io = FileIo::Current();
    struct stat now {};
    if (io.Lstat(path.constData(), &now) == 0 && S_ISREG(now.st_mode) && now.st_dev == read.st_dev &&
        now.st_ino == read.st_ino)
        io.Unlink(path.constData());
}

// Opened without following a final link and without waiting on a FIFO; a regular file only, and
// only up to the size of a screenshot, is read from that very descriptor.
Screenshot ReadAnswer(const QVariantMap& results, std::int64_t asked) {
    const QUrl uri(results.value(QStringLiteral("uri")).toString());
    if (!uri.isLocalFile()) return {{}, CaptureFailure::Unreadable};
    const QByteArray path = QFile::encodeName(uri.toLocalFile());
    const std::optional<InputFile> file = InputFile::OpenPath(path.constData(), InputFile::FinalLink::Refuse);
    if (!file || file->Status().st_size <= 0 || file->Status().st_size > kLargestScreenshot)
        return {{}, CaptureFailure::Unreadable};
    QByteArray bytes(static_cast<qsizetype>(file->Size()), Qt::Uninitialized);
    if (file->ReadAt(0, bytes.data(), file->Size()) != file->Size()) return {{}, CaptureFailure::Unreadable};
    // The reader refuses a picture larger than its allocation limit rather than take the memory.
    QBuffer buffer(&bytes);
    QImage image = QImageReader(&buffer).read();
    if (image.isNull()) return {{}, CaptureFailure::Unreadable};
    if (MadeForRequest(file->Status(), asked)) RemoveIfStill(path, file->Status());
    return {std::move(image), CaptureFailure::None};
}

Screenshot Failure(PortalOutcome outcome) {
    switch (outcome) {
    case PortalOutcome::Refused:
        return {{}, CaptureFailure::Refused};
    case PortalOutcome::Missing:
        return {{}, CaptureFailure::NoPortal};
    case PortalOutcome::Answered:
    case PortalOutcome::Failed:
        break;
    }
    return {{}, CaptureFailure::Unreadable};
}

class PortalCapture : public ScreenCapture {
  public:
    explicit PortalCapture(const QDBusConnection& bus) : bus_(bus) {}

    // Not interactive: the picture is of the screen as it is, with no dialog over it.
    void GrabScreen(std::function<void(Screenshot)> done) override {
        const std::int64_t asked = FileClockNow();
        PortalRequest* request = PortalRequest::Start(
            bus_, kScreenshotInterface, QStringLiteral("Screenshot"), {QString()},
            {{QStringLiteral("interactive"), false}},
            [done = std::move(done), asked](PortalOutcome outcome, const QVariantMap& results) {
                done(outcome == PortalOutcome::Answered ? ReadAnswer(results, asked) : Failure(outcome));
            },
            &requests_);
        QTimer::singleShot(kAnswerLimitMs, request, [request] { request->Abandon(); });
    }

  private:
    QDBusConnection bus_;
    QObject requests_; // the requests under way, destroyed with the capture
};

} // namespace

std::unique_ptr<ScreenCapture> MakePortalCapture(const QDBusConnection& bus) {
    return std::make_unique<PortalCapture>(bus);
}

} // namespace zhidu
