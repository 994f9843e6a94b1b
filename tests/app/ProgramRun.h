#pragma once
// Runs the built talloraxml executable as a user would, in the Brazilian locale and with
// no display, and keeps what it printed.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <clocale>
#include <cstring>
#include <locale.h>
#include <string>

namespace tallora::testing {

// The locale the program runs in: its users' own. Where it is not generated on this
// machine, the C library stays in the C locale (Qt still formats numbers the Brazilian
// way, from its own data).
inline constexpr const char* kProgramLocale = "pt_BR.UTF-8";

// What the system says for an error number (errno) in the program's locale, as the
// program says it: the Portuguese text where that locale is generated, else the English.
inline std::string SystemErrorText(int number)
{
    locale_t locale = ::newlocale(LC_ALL_MASK, kProgramLocale, locale_t(nullptr));
    if (locale == locale_t(nullptr))
        locale = ::newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const std::string text = ::strerror_l(number, locale);
    ::freelocale(locale);
    return text;
}

struct ProgramRun {
    int status = -1;  // -1 when the program did not finish normally within a minute
    QString out, err;
};

// `extra` adds to (or overrides) the environment the program gets.
inline ProgramRun RunTalloraxml(const QStringList& arguments, const QProcessEnvironment& extra = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(kProgramLocale));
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
