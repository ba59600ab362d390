// A call to a desktop portal (xdg-desktop-portal) method that answers later: the call returns the
// path of a Request object, whose Response signal carries the outcome. The signal is awaited on
// the path the portal is known to choose before the call is made, so that a quick answer is not
// missed.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>

#include <functional>

namespace zhidu {

enum class PortalOutcome {
    Answered, // response 0, with its results
    Refused,  // response 1 (the user said no) or 2 (ended otherwise, a refusal by the desktop among them)
    Missing,  // no portal, or one without this interface or method, or no session bus at all
    Failed,   // any other error of the call
};

class PortalRequest : public QObject {
    Q_OBJECT

  public:
    using Done = std::function<void(PortalOutcome, const QVariantMap& results)>;

    // Calls `method` of `interface` on the desktop portal with `arguments` followed by `options`
    // (a handle_token added), and reports once, always after Start has returned. A request destroyed
    // with `owner` reports nothing. The request lives until it has reported.
    static PortalRequest* Start(const QDBusConnection& bus, const QString& interface, const QString& method,
                                const QVariantList& arguments, QVariantMap options, Done done,
                                QObject* owner);

    // Reports Failed now, unless the portal has answered already.
    void Abandon() { Report(PortalOutcome::Failed); }

  private slots:
    void Respond(uint code, const QVariantMap& results);

  private:
    PortalRequest(const QDBusConnection& bus, Done done, QObject* owner);
    void Listen(const QString& path);
    void Report(PortalOutcome outcome, const QVariantMap& results = {});

    QDBusConnection bus_;
    Done done_;
    QString path_;
};

// The portal's service, object and error classification, shared by its users.
extern const QString kPortalService;
extern const QString kPortalObject;
// Whether `errorName` says that the portal, its interface or its method is not there.
bool NamesMissingPortal(const QString& errorName);

} // namespace zhidu
