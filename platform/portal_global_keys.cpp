/*
 * Binds the program's keys as shortcuts of one GlobalShortcuts portal session. Grab stores each
 * key by id, and the first grab opens the session. Once it is open, grabs made within one turn of
 * the event loop go to BindShortcuts as one list built from keys_. Settle runs each key's done
 * once, with Grabbed for the ids the answer lists. Activated runs the matching key's pressed
 * callback. ReleaseAll closes the session and destroys requests_, so answers still under way
 * report nothing.
 */
#include "platform/portal_global_keys.h"

#include "platform/portal_request.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QRandomGenerator>
#include <QTimer>

namespace zhidu {

namespace {

const QString kShortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

// One entry of the portal's a(sa{sv}) lists of shortcuts.
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};

} // namespace
} // namespace zhidu

// Declared at global scope, as the macro requires, so that QVariant and QDBusArgument can carry
// the struct; the namespace is reopened after it.
Q_DECLARE_METATYPE(zhidu::PortalShortcut)

namespace zhidu {

namespace {

// Marshals one entry as a D-Bus struct (sa{sv}), the form of each element of the shortcut lists.
QDBusArgument& operator<<(QDBusArgument& out, const PortalShortcut& shortcut) {
    out.beginStructure();
    out << shortcut.id << shortcut.properties;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, PortalShortcut& shortcut) {
    in.beginStructure();
    in >> shortcut.id >> shortcut.properties;
    in.endStructure();
    return in;
}

// Id 3 gives "key3"; the same form is matched against the portal's bound list and its Activated
// signal.
QString ShortcutId(int id) {
    return QStringLiteral("key%1").arg(id);
}

// A fresh random number on each call, so a new session is unlikely to reuse an earlier handle
// token.
QString NewToken() {
    return QStringLiteral("zhidu%1").arg(QRandomGenerator::global()->generate());
}

// The ids of the shortcuts a response's results name.
QStringList BoundIds(const QVariantMap& results) {
    QList<PortalShortcut> shortcuts;
    const QVariant listed = results.value(QStringLiteral("shortcuts"));
    // With no "shortcuts" entry the list stays empty, so every waiting key gets the shared result
    // instead of Grabbed.
    if (listed.canConvert<QDBusArgument>()) listed.value<QDBusArgument>() >> shortcuts;
    QStringList ids;
    for (const PortalShortcut& shortcut : shortcuts)
        ids << shortcut.id;
    return ids;
}

// The session handle comes as an object path, or as a string from older portals.
QString SessionPath(const QVariantMap& results) {
    const QVariant handle = results.value(QStringLiteral("session_handle"));
    if (handle.canConvert<QDBusObjectPath>()) return handle.value<QDBusObjectPath>().path();
    // An absent handle gives an empty string, which Open treats as a missing portal.
    return handle.toString();
}

} // namespace

// Modifiers by the portal's names; a letter key in lower case, as its keysym is named.
QString PortalTrigger(const QKeySequence& key) {
    static const std::pair<const char*, const char*> kModifiers[] = {
        {"Ctrl", "CTRL"}, {"Alt", "ALT"}, {"Shift", "SHIFT"}, {"Meta", "LOGO"}};
    // Ctrl+Shift+A gives "Ctrl+Shift+A", then CTRL, SHIFT and a, joined as "CTRL+SHIFT+a"; "F3"
    // has two characters and stays as it is.
    QStringList parts = key.toString(QKeySequence::PortableText).split(QLatin1Char('+'));
    for (QString& part : parts) {
        for (const auto& [qt, portal] : kModifiers)
            if (part == QLatin1String(qt)) part = QLatin1String(portal);
        if (part.size() == 1) part = part.toLower();
    }
    return parts.join(QLatin1Char('+'));
}

PortalGlobalKeys::PortalGlobalKeys(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), bus_(bus), requests_(new QObject(this)) {
    // Needed before Bind marshals a list of shortcuts and before BoundIds reads one.
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
}

PortalGlobalKeys::~PortalGlobalKeys() {
    CloseSession();
}

void PortalGlobalKeys::Grab(int id, const QKeySequence& key, std::function<void()> pressed,
                            std::function<void(Result)> done) {
    // Unsupported is final, so a later grab reports at once, before Grab returns.
    if (session_ == Session::Unsupported) {
        done(Result::Unsupported);
        return;
    }
    // A second grab of the same id replaces the entry; an earlier done not yet reported is dropped
    // without being called.
    keys_[id] = Key{key, std::move(pressed), std::move(done)};
    // While the session is Opening the key only waits; the CreateSession answer binds every key
    // held then.
    if (session_ == Session::None) {
        Open();
    } else if (session_ == Session::Open) {
        BindSoon();
    }
}

void PortalGlobalKeys::ReleaseAll() {
    CloseSession();
    // Destroying the parent destroys pending requests and the queued bind timer, so no late answer
    // reaches the cleared keys.
    delete requests_;
    requests_ = new QObject(this);
    keys_.clear();
    bindQueued_ = false;
    if (session_ != Session::Unsupported) session_ = Session::None;
}

void PortalGlobalKeys::Open() {
    session_ = Session::Opening;
    PortalRequest::Start(
        bus_, kShortcutsInterface, QStringLiteral("CreateSession"), {},
        {{QStringLiteral("session_handle_token"), NewToken()}},
        [this](PortalOutcome outcome, const QVariantMap& results) {
            // A refusal, a failure or a missing handle marks the portal Unsupported for good;
            // ReleaseAll keeps that state.
            if (outcome != PortalOutcome::Answered || SessionPath(results).isEmpty()) {
                session_ = Session::Unsupported;
                Settle(Result::Unsupported);
                return;
            }
            session_ = Session::Open;
            sessionPath_ = SessionPath(results);
            bus_.connect(kPortalService, kPortalObject, kShortcutsInterface, QStringLiteral("Activated"),
                         this, SLOT(Activated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
            BindSoon();
        },
        requests_);
}

// Keys grabbed one after another go to the portal in one list, so that the user is asked once.
void PortalGlobalKeys::BindSoon() {
    // Three grabs in one turn set the flag once, queue one timer and send one BindShortcuts with
    // all three keys.
    if (std::exchange(bindQueued_, true)) return;
    QTimer::singleShot(0, requests_, [this] {
        bindQueued_ = false;
        Bind();
    });
}

// Every held key is sent again, including keys already bound; keys already reported have an empty
// done and are not reported twice.
void PortalGlobalKeys::Bind() {
    QList<PortalShortcut> shortcuts;
    for (const auto& [id, key] : keys_)
        shortcuts.append({ShortcutId(id),
                          {{QStringLiteral("description"), key.key.toString(QKeySequence::NativeText)},
                           {QStringLiteral("preferred_trigger"), PortalTrigger(key.key)}}});
    PortalRequest::Start(
        bus_, kShortcutsInterface, QStringLiteral("BindShortcuts"),
        {QVariant::fromValue(QDBusObjectPath(sessionPath_)), QVariant::fromValue(shortcuts), QString()}, {},
        [this](PortalOutcome outcome, const QVariantMap& results) {
            switch (outcome) {
            case PortalOutcome::Answered:
                Settle(Result::Taken, BoundIds(results));
                break;
            case PortalOutcome::Refused:
                Settle(Result::Taken);
                break;
            case PortalOutcome::Missing:
            case PortalOutcome::Failed:
                // session_ stays Open here, so a later grab tries binding again.
                Settle(Result::Unsupported);
                break;
            }
        },
        requests_);
}

void PortalGlobalKeys::Settle(Result result, const QStringList& bound) {
    // Collected first because a callback may change keys_ while it is being iterated.
    std::vector<std::pair<std::function<void(Result)>, Result>> reports;
    for (auto& [id, key] : keys_)
        if (key.done)
            reports.emplace_back(std::exchange(key.done, nullptr),
                                 bound.contains(ShortcutId(id)) ? Result::Grabbed : result);
    // A report may grab or release keys itself.
    for (auto& [done, outcome] : reports)
        done(outcome);
}

void PortalGlobalKeys::Activated(const QDBusObjectPath& session, const QString& shortcutId, qulonglong,
                                 const QVariantMap&) {
    // The signal names its session; one from any other session is ignored.
    if (session.path() != sessionPath_) return;
    for (const auto& [id, key] : keys_)
        if (ShortcutId(id) == shortcutId && key.pressed) {
            // The callback may release the keys, this one among them.
            const std::function<void()> pressed = key.pressed;
            pressed();
            return;
        }
}

void PortalGlobalKeys::CloseSession() {
    // Does nothing without a session. A second call, such as the destructor's after ReleaseAll, is
    // therefore harmless. The Close call is sent without waiting for its reply.
    if (sessionPath_.isEmpty()) return;
    bus_.disconnect(kPortalService, kPortalObject, kShortcutsInterface, QStringLiteral("Activated"), this,
                    SLOT(Activated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    bus_.asyncCall(QDBusMessage::createMethodCall(kPortalService, sessionPath_,
                                                  QStringLiteral("org.freedesktop.portal.Session"),
                                                  QStringLiteral("Close")));
    sessionPath_.clear();
}

} // namespace zhidu
