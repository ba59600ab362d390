// Global keys under Wayland, through the desktop portal's GlobalShortcuts: one session for the
// program, the keys bound in it by id with the wished key as their preferred trigger, and the
// portal's Activated signal running the key's callback. The desktop has the last word on the key
// that triggers a shortcut: the user may be asked, and may choose another.
#pragma once

#include "platform/global_keys.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <map>

namespace zhidu {

class PortalGlobalKeys : public QObject, public GlobalKeys {
    Q_OBJECT

  public:
    explicit PortalGlobalKeys(const QDBusConnection& bus, QObject* parent = nullptr);
    ~PortalGlobalKeys() override;

    // `done` runs later, once the portal has answered; at once when it is known to be missing.
    void Grab(int id, const QKeySequence& key, std::function<void()> pressed,
              std::function<void(Result)> done) override;
    void ReleaseAll() override;

  private slots:
    void Activated(const QDBusObjectPath& session, const QString& shortcutId, qulonglong timestamp,
                   const QVariantMap& options);

  private:
    struct Key {
        QKeySequence key;
        std::function<void()> pressed;
        std::function<void(Result)> done; // empty once reported
    };
    enum class Session { None, Opening, Open, Unsupported };

    void Open();
    void BindSoon();
    void Bind();
    // Reports `result` to every key not yet reported, Grabbed only to those the portal bound.
    void Settle(Result result, const QStringList& bound = {});
    void CloseSession();

    QDBusConnection bus_;
    std::map<int, Key> keys_;
    Session session_ = Session::None;
    QString sessionPath_;
    bool bindQueued_ = false;
    QPointer<QObject> requests_; // parent of the portal requests under way, dropped on release
};

// The portal's form of a key ("CTRL+SHIFT+a", "F3").
QString PortalTrigger(const QKeySequence& key);

} // namespace zhidu
