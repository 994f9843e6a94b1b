#pragma once
// Runs the built talloraxml executable as a user would, with Brazilian number formats
// and no display, and keeps what it printed.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace tallora::testing {

struct ProgramRun {
    int status = -1;  // -1 when the program did not finish normally within a minute
    QString out, err;
};

// `extra` adds to (or overrides) the environment the program gets.
inline ProgramRun RunTalloraxml(const QStringList& arguments, const QProcessEnvironment& extra = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("pt_BR.UTF-8"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(extra);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TALLORA_EXECUTABLE), arguments);
    ProgramRun run;
    if (!process.waitForFinished(60000))
        return run;
    if (process.exitStatus() == QProcess::NormalExit)
        run.status = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace tallora::testing
