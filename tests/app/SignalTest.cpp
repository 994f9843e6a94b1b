// SIGTERM and SIGINT end the program cleanly: the window at once, the command line at any
// moment of a tally and of a comparison with the sales database (connections closed, the
// Firebird client shut down before the process ends), never ignored, never a crash.
#include "DatabaseTestSupport.h"
#include "TestFolder.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

namespace tallora {
namespace {

using testing::AccessKey;
using testing::Invoice;

struct Ended {
    bool normalExit = false;
    int status = -1;
    qint64 afterSignal = -1;  // milliseconds from the signal to the end
};

// Sends the signal `delayMilliseconds` after the start, or after the program's first
// output when `afterOutput` (a signal before the program's main has run meets the
// system's default action, as it would for any program).
Ended SignalAfter(QProcess& process, int signal, int delayMilliseconds, bool afterOutput = false)
{
    process.waitForStarted(10000);
    if (afterOutput)
        process.waitForReadyRead(20000);
    QThread::msleep(delayMilliseconds);
    Ended ended;
    QElapsedTimer timer;
    timer.start();
    if (process.state() == QProcess::Running)
        ::kill(pid_t(process.processId()), signal);
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        return ended;
    }
    ended.afterSignal = timer.elapsed();
    ended.normalExit = process.exitStatus() == QProcess::NormalExit;
    ended.status = process.exitCode();
    return ended;
}

QProcessEnvironment Environment(const QString& settings)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LC_ALL", "pt_BR.UTF-8");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("TALLORA_DB_SETTINGS", settings);
    environment.remove("TALLORA_DB_USER");
    environment.remove("TALLORA_DB_PASSWORD");
    return environment;
}

TEST(EndOnSignal, TheWindowEndsWhenAsked)
{
    QTemporaryDir dir;
    const QString settings = dir.filePath("database.conf");
    testing::WriteFile(settings, QByteArray(), testing::kOwnerOnly);
    for (int signal : {SIGTERM, SIGINT}) {
        QProcess window;
        window.setProcessEnvironment(Environment(settings));
        window.start(QStringLiteral(TALLORA_EXECUTABLE), {});
        const Ended ended = SignalAfter(window, signal, 1500);
        EXPECT_TRUE(ended.normalExit) << signal;
        EXPECT_EQ(ended.status, 128 + signal);
        EXPECT_LT(ended.afterSignal, 5000);
    }
}

TEST(EndOnSignal, TheCommandLineEndsDuringAndAfterAComparison)
{
    QTemporaryDir dir;
    const QString settings = dir.filePath("database.conf");
    testing::WriteFile(settings, QByteArray(), testing::kOwnerOnly);
    testing::TestFolder folder;
    QString rows;
    for (int i = 1; i <= 300; ++i) {
        const QString number = QStringLiteral("%1").arg(i, 9, 10, QChar(u'0'));
        const QString key = AccessKey("001", number);
        folder.WriteInvoices(key, Invoice(key, QString::number(i)));
        rows += QStringLiteral("insert into tvendanfce values (%1, %1, 1, %2);\n").arg(i).arg(i % 5 ? i : i + 1);
    }
    const QString database = dir.filePath("vendas.fdb");
    testing::CreateDatabase(database, QStringLiteral("create table tvendanfce (idvenda integer not null primary key,"
                                                     " numeronfcce integer, serie integer,"
                                                     " valortotalnfce numeric(15,2));\n") + rows);

    // How long a whole run takes, then signals spread over it and a little beyond.
    QProcess whole;
    whole.setProcessEnvironment(Environment(settings));
    QElapsedTimer timer;
    timer.start();
    whole.start(QStringLiteral(TALLORA_EXECUTABLE), {"tally", folder.Path(), "--database", database});
    ASSERT_TRUE(whole.waitForFinished(60000));
    ASSERT_EQ(whole.exitCode(), 0) << whole.readAllStandardError().toStdString();
    const int runMilliseconds = int(timer.elapsed());

    int signalled = 0;
    for (int i = 0; i < 12; ++i) {
        const int signal = i % 2 ? SIGINT : SIGTERM;
        const int delay = runMilliseconds * (i + 1) / 11;
        QProcess run;
        run.setProcessEnvironment(Environment(settings));
        run.start(QStringLiteral(TALLORA_EXECUTABLE), {"tally", folder.Path(), "--database", database});
        const Ended ended = SignalAfter(run, signal, delay, true);
        ASSERT_TRUE(ended.normalExit) << "crashed after " << delay << " ms, by signal " << run.exitCode();
        EXPECT_TRUE(ended.status == 0 || ended.status == 128 + signal) << ended.status;
        EXPECT_LT(ended.afterSignal, 8000);
        signalled += ended.status == 128 + signal;
    }
    EXPECT_GT(signalled, 0);  // some of the signals arrived while the run went on
}

// The window, with a tally and its comparison started at once (the question answered
// Yes), gets the signal while the comparison reads a large sales table: it ends with the
// signal's status, never a crash, within the grace period and a little more.
TEST(EndOnSignal, TheWindowEndsDuringAComparison)
{
    QTemporaryDir dir;
    const QString settings = dir.filePath("database.conf");
    testing::WriteFile(settings, QByteArray(), testing::kOwnerOnly);
    testing::TestFolder folder;
    for (int i = 1; i <= 50; ++i) {
        const QString key = AccessKey("001", QStringLiteral("%1").arg(i, 9, 10, QChar(u'0')));
        folder.WriteInvoices(key, Invoice(key, QString::number(i)));
    }
    const QString database = dir.filePath("vendas.fdb");
    testing::CreateDatabase(database, QStringLiteral(
        "create table tvendanfce (idvenda integer not null primary key, numeronfcce integer, serie integer,"
        " valortotalnfce numeric(15,2));\n"
        "set term ^ ;\n"
        "execute block as declare i integer = 1; begin while (i <= 600000) do begin"
        " insert into tvendanfce values (:i, :i, 1, :i); i = i + 1; end end^\n"
        "set term ; ^\n"));

    for (int signal : {SIGTERM, SIGINT}) {
        QProcess window;
        window.setProcessEnvironment(Environment(settings));
        window.start(QStringLiteral(TALLORA_WINDOW_UNDER_SIGNAL), {folder.Path(), database});
        ASSERT_TRUE(window.waitForStarted(10000));
        // The signal as soon as the comparison begins.
        QByteArray out;
        while (!out.contains("comparando") && window.waitForReadyRead(30000))
            out += window.readAllStandardOutput();
        ASSERT_TRUE(out.contains("comparando")) << out.toStdString();
        const Ended ended = SignalAfter(window, signal, 0);
        out += window.readAllStandardOutput();
        EXPECT_TRUE(ended.normalExit) << signal << " crashed";
        EXPECT_EQ(ended.status, 128 + signal) << out.toStdString();
        // A signal while the connection is being made may first break it (the Firebird
        // client's own handler is in place until the connection is open): the window then
        // says the connection failed before it ends.
        EXPECT_LT(ended.afterSignal, 8000);
    }
}

} // namespace
} // namespace tallora
