#pragma once
// A Firebird server of the test's own, as a shop runs one for its point-of-sale system:
// started by the object and stopped with it. It has its own root folder (configuration,
// a security database in which SYSDBA's password is masterkey, its own lock folder) and
// listens on a free port of the loopback address only, so it touches no server or setting
// of the machine and no other machine can reach it. The port and the address are set in
// its own firebird.conf (RemoteServicePort, RemoteBindAddress): the address applies only
// with the port set there, not with the port given as "firebird -p PORT".
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tallora::testing {

class FirebirdServer {
public:
    static constexpr const char* kExecutable = "/usr/sbin/firebird";
    static constexpr const char* kInstallation = "/usr/lib/x86_64-linux-gnu/firebird/3.0";

    FirebirdServer() { problem_ = Start(); }
    ~FirebirdServer()
    {
        if (server_.state() == QProcess::NotRunning)
            return;
        server_.terminate();
        if (!server_.waitForFinished(3000)) {
            server_.kill();
            server_.waitForFinished(3000);
        }
    }
    FirebirdServer(const FirebirdServer&) = delete;
    FirebirdServer& operator=(const FirebirdServer&) = delete;

    // Empty when the server runs; else what went wrong.
    const QString& Problem() const { return problem_; }
    // HOST/PORT of the server, to put before ":PATH".
    QString Address() const { return QStringLiteral("127.0.0.1/%1").arg(port_); }
    // A port on 127.0.0.1 where nothing listens.
    static int FreePort() { return FreeLoopbackPort(); }

    // The local addresses (ADDRESS:PORT) on which something listens on the server's port,
    // as `ss` lists the listening TCP sockets; empty when ss cannot be run.
    QStringList ListeningAddresses() const
    {
        QProcess ss;
        ss.start(QStringLiteral("ss"), {QStringLiteral("-H"), QStringLiteral("-l"), QStringLiteral("-t"),
                                        QStringLiteral("-n"), QStringLiteral("sport = :%1").arg(port_)});
        if (!ss.waitForFinished(10000) || ss.exitStatus() != QProcess::NormalExit || ss.exitCode() != 0)
            return {};
        QStringList addresses;
        // State, Recv-Q, Send-Q, Local Address:Port, Peer Address:Port.
        for (const QString& line : QString::fromUtf8(ss.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList columns = line.simplified().split(QLatin1Char(' '));
            if (columns.size() >= 4)
                addresses << columns[3];
        }
        return addresses;
    }

private:
    // A port that the system hands out as free on 127.0.0.1 (the socket is closed again).
    static int FreeLoopbackPort()
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        int port = -1;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port = ntohs(address.sin_port);
        ::close(fd);
        return port;
    }

    static bool Accepts(int port)
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(std::uint16_t(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return connected;
    }

    QString Start()
    {
        if (!QFile::exists(QString::fromLatin1(kExecutable)))
            return QStringLiteral("%1 is missing: install firebird3.0-server (scripts/install-dependencies.sh)")
                .arg(QString::fromLatin1(kExecutable));
        if (!root_.isValid())
            return QStringLiteral("no temporary folder");
        const QDir root(root_.path());
        const QString installation = QString::fromLatin1(kInstallation);
        for (const char* shared : {"intl", "plugins", "firebird.msg", "plugins.conf"})
            if (!QFile::link(installation + QLatin1Char('/') + QLatin1String(shared), root.filePath(QLatin1String(shared))))
                return QStringLiteral("cannot link %1 into the server's root").arg(QLatin1String(shared));
        root.mkdir(QStringLiteral("lock"));
        port_ = FreePort();
        const QString security = root.filePath(QStringLiteral("security.fdb"));
        if (!Write(root.filePath(QStringLiteral("databases.conf")), {}) ||
            !Write(root.filePath(QStringLiteral("firebird.conf")),
                   QStringLiteral("SecurityDatabase = %1\nRemoteServicePort = %2\nRemoteBindAddress = 127.0.0.1\n")
                       .arg(security)
                       .arg(port_)
                       .toUtf8()) ||
            !Write(root.filePath(QStringLiteral("security.sql")),
                   QStringLiteral("create database '%1' user 'SYSDBA';\n"
                                  "create user SYSDBA password 'masterkey' using plugin Srp;\ncommit;\n")
                       .arg(security).toUtf8()))
            return QStringLiteral("cannot write the server's configuration");

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("FIREBIRD"), root.path());
        environment.insert(QStringLiteral("FIREBIRD_LOCK"), root.filePath(QStringLiteral("lock")));
        QProcess isql;
        isql.setProcessEnvironment(environment);
        isql.setProcessChannelMode(QProcess::MergedChannels);
        isql.start(QStringLiteral("isql-fb"),
                   {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-i"), root.filePath(QStringLiteral("security.sql"))});
        if (!isql.waitForFinished(60000) || isql.exitCode() != 0)
            return QStringLiteral("cannot make the server's security database: ") + QString::fromUtf8(isql.readAll());

        server_.setProcessEnvironment(environment);
        server_.setProcessChannelMode(QProcess::MergedChannels);
        server_.start(QString::fromLatin1(kExecutable), {});
        if (!server_.waitForStarted(10000))
            return QStringLiteral("the server did not start: ") + server_.errorString();
        for (int i = 0; i < 100; ++i) {
            if (Accepts(port_))
                return {};
            if (server_.state() == QProcess::NotRunning)
                return QStringLiteral("the server ended: ") + QString::fromUtf8(server_.readAll());
            QThread::msleep(100);
        }
        return QStringLiteral("the server does not listen on port %1").arg(port_);
    }

    static bool Write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    }

    QTemporaryDir root_;
    QProcess server_;
    int port_ = -1;
    QString problem_;
};

} // namespace tallora::testing
