/*
 * Makes one portal call and turns its outcome into a single report. Start predicts the Request
 * path from the bus name and a fresh handle_token, and listens there before sending the call. The
 * call's reply either reports an error as Missing or Failed, or moves the listener to the path the
 * portal returned. Respond maps the Response code to Answered or Refused, and Report runs done
 * once, then disconnects and schedules the object's deletion.
 */
#include "platform/portal_request.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QRandomGenerator>
#include <QTimer>

namespace zhidu {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalObject = QStringLiteral("/org/freedesktop/portal/desktop");

namespace {

const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");

// The portal names the request after the caller's unique bus name and the token it was given.
QString RequestPath(const QDBusConnection& bus, const QString& token) {
    // A unique name ":1.42" becomes "1_42", giving a path such as
    // "/org/freedesktop/portal/desktop/request/1_42/" followed by the token.
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("%1/request/%2/%3").arg(kPortalObject, sender, token);
}

QString NewToken() {
    return QStringLiteral("zhidu%1").arg(QRandomGenerator::global()->generate());
}

} // namespace

// Only these names count as Missing; any other error of the call is Failed.
bool NamesMissingPortal(const QString& errorName) {
    static const QStringList missing{
        QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"),
        QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner"),
        QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface"),
        QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
        QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"),
        QStringLiteral("org.freedesktop.DBus.Error.Disconnected"),
    };
    return missing.contains(errorName);
}

PortalRequest::PortalRequest(const QDBusConnection& bus, Done done, QObject* owner)
    : QObject(owner), bus_(bus), done_(std::move(done)) {}

PortalRequest* PortalRequest::Start(const QDBusConnection& bus, const QString& interface,
                                    const QString& method, const QVariantList& arguments, QVariantMap options,
                                    Done done, QObject* owner) {
    auto* request = new PortalRequest(bus, std::move(done), owner);
    if (!bus.isConnected()) {
        // Deferred by a zero timer so that done never runs before Start returns.
        QTimer::singleShot(0, request, [request] { request->Report(PortalOutcome::Missing); });
        return request;
    }
    const QString token = NewToken();
    options.insert(QStringLiteral("handle_token"), token);
    // Listening before the call is sent means a Response that arrives before the call's reply is
    // still caught.
    request->Listen(RequestPath(bus, token));

    QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalObject, interface, method);
    call.setArguments(QVariantList(arguments) << options);
    // The watcher is a child of the request, so it goes away with it if the owner is destroyed
    // first.
    auto* watcher = new QDBusPendingCallWatcher(request->bus_.asyncCall(call), request);
    connect(watcher, &QDBusPendingCallWatcher::finished, request,
            [request](QDBusPendingCallWatcher* pending) {
                pending->deleteLater();
                // A successful reply reports nothing; the outcome comes only through the Response
                // signal.
                const QDBusPendingReply<QDBusObjectPath> reply = *pending;
                if (reply.isError()) {
                    request->Report(NamesMissingPortal(reply.error().name()) ? PortalOutcome::Missing
                                                                             : PortalOutcome::Failed);
                } else if (reply.value().path() != request->path_) {
                    // An older portal chose a path of its own.
                    request->Listen(reply.value().path());
                }
            });
    return request;
}

void PortalRequest::Listen(const QString& path) {
    // Only one path is watched at a time; the earlier one is dropped first.
    if (!path_.isEmpty())
        bus_.disconnect(kPortalService, path_, kRequestInterface, QStringLiteral("Response"), this,
                        SLOT(Respond(uint, QVariantMap)));
    path_ = path;
    bus_.connect(kPortalService, path_, kRequestInterface, QStringLiteral("Response"), this,
                 SLOT(Respond(uint, QVariantMap)));
}

void PortalRequest::Respond(uint code, const QVariantMap& results) {
    Report(code == 0 ? PortalOutcome::Answered : PortalOutcome::Refused, results);
}

void PortalRequest::Report(PortalOutcome outcome, const QVariantMap& results) {
    // A second report, such as Abandon after an answer, finds done_ empty and does nothing.
    if (!done_) return;
    Done done = std::exchange(done_, nullptr);
    bus_.disconnect(kPortalService, path_, kRequestInterface, QStringLiteral("Response"), this,
                    SLOT(Respond(uint, QVariantMap)));
    // Deletion is deferred and done is held in a local, so the callback runs last and nothing of
    // the object is used after it.
    deleteLater();
    done(outcome, results);
}

} // namespace zhidu
