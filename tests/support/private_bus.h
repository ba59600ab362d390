// Test helper: a session bus of the test's own, with stand-in services on it made by
// python3-dbusmock. The bus (the configuration ZHIDU_PRIVATE_BUS_CONF names) starts no service by
// itself, so a name no stand-in holds has no owner, as on a desktop without that service; nothing
// here reaches the user's session bus.
#pragma once

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <memory>
#include <vector>

namespace zhidu::test {

class PrivateBus {
  public:
    PrivateBus() {
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--config-file=" ZHIDU_PRIVATE_BUS_CONF), QStringLiteral("--nofork"),
                       QStringLiteral("--print-address")});
        if (!daemon_.waitForReadyRead(10000)) {
            ADD_FAILURE() << "dbus-daemon did not start";
            return;
        }
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        bus_ = QDBusConnection::connectToBus(address_, connectionName_);
        EXPECT_TRUE(bus_.isConnected()) << address_.toStdString();
    }

    ~PrivateBus() {
        for (auto& standIn : standIns_)
            Stop(*standIn);
        QDBusConnection::disconnectFromBus(connectionName_);
        Stop(daemon_);
    }

    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // The test's own connection to the bus.
    const QDBusConnection& Bus() const { return bus_; }
    // The bus's address, as DBUS_SESSION_BUS_ADDRESS names a session bus.
    const QString& Address() const { return address_; }

    // Starts a stand-in from a dbusmock template (a template's name, or the path of one) with
    // `parameters` (a JSON object), and waits until it holds `name`. Its calls go to Log().
    void StartMock(const QString& templateName, const QString& name, const QString& parameters = "{}") {
        StartStandIn({QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--session"),
                      QStringLiteral("-l"), LogPath(), QStringLiteral("-t"), templateName,
                      QStringLiteral("-p"), parameters},
                     name);
    }

    // Starts the Python program that `arguments` name, and waits until it holds `name`.
    void StartStandIn(const QStringList& arguments, const QString& name) {
        auto standIn = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
        standIn->setProcessEnvironment(environment);
        standIn->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        standIn->start(QStringLiteral("/usr/bin/python3"), arguments);
        const QDeadlineTimer deadline(20000);
        while (!bus_.interface()->isServiceRegistered(name)) {
            if (deadline.hasExpired() || standIn->state() == QProcess::NotRunning) {
                ADD_FAILURE() << "the stand-in for " << name.toStdString() << " did not start";
                break;
            }
            QThread::msleep(10);
        }
        standIns_.push_back(std::move(standIn));
    }

    // The calls the stand-ins have received, one a line, and the file they are written to.
    QString LogPath() const { return Place("calls.log"); }
    QString Log() const {
        QFile log(LogPath());
        if (!log.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(log.readAll());
    }

    // A file of the test's own folder.
    QString Place(const char* name) const { return QString::fromStdString((folder_.Path() / name).string()); }

  private:
    static void Stop(QProcess& process) {
        if (process.state() == QProcess::NotRunning) return;
        process.terminate();
        if (!process.waitForFinished(5000)) process.kill();
        process.waitForFinished(5000);
    }

    TempDir folder_;
    QProcess daemon_;
    QString address_;
    const QString connectionName_ = QStringLiteral("zhidu-test-bus-%1").arg(quintptr(this));
    QDBusConnection bus_{QString()};
    std::vector<std::unique_ptr<QProcess>> standIns_;
};

} // namespace zhidu::test
