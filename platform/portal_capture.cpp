// The screenshot of the desktop portal, for Wayland sessions. The portal writes the picture to a
// file and answers with its address; the file is read, then removed when it is the one the portal
// made for this request, so that every F3 does not leave a screenshot in the user's pictures.
#include "platform/portal_request.h"
#include "platform/screen_capture.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

#include <unistd.h>

namespace zhidu {

namespace {

const QString kScreenshotInterface = QStringLiteral("org.freedesktop.portal.Screenshot");
// The program's windows stay hidden until the portal answers; a portal that does not, within the
// time a user takes to confirm its question, counts as a failed screenshot.
constexpr int kAnswerLimitMs = 30000;

// Made for this request: a plain file of this user's, written no earlier than the request was
// made (to the second, as some file systems keep no finer time). A file the portal only points to,
// such as an older picture, is left alone.
bool MadeForRequest(const QString& path, const QDateTime& asked) {
    const QFileInfo file(path);
    if (!file.isFile() || file.isSymLink() || file.ownerId() != ::getuid()) return false;
    const QDateTime askedSecond = QDateTime::fromSecsSinceEpoch(asked.toSecsSinceEpoch());
    return file.lastModified() >= askedSecond;
}

Screenshot ReadAnswer(const QVariantMap& results, const QDateTime& asked) {
    const QUrl uri(results.value(QStringLiteral("uri")).toString());
    if (!uri.isLocalFile()) return {{}, CaptureFailure::Unreadable};
    const QString path = uri.toLocalFile();
    const QImage image(path);
    if (MadeForRequest(path, asked)) QFile::remove(path);
    if (image.isNull()) return {{}, CaptureFailure::Unreadable};
    return {image, CaptureFailure::None};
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
        const QDateTime asked = QDateTime::currentDateTime();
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
