#pragma once
// Support for the tests of the comparison with the sales database: real Firebird database
// files made with isql-fb, the shared fake of the dialogs, and an
// environment that holds no credentials of the machine it runs on.
#include "app/engine/TextPane.h"
#include "FakeDialogs.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <optional>
#include <utility>
#include <vector>

// Readable texts in the failure messages of the database tests (found by argument-
// dependent lookup, so it lives beside QString; internal to each test file).
[[maybe_unused]] static void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace tallora::testing {

// A 44-digit access key with the given series (3 characters, key positions 23-25) and
// number (9 characters, positions 26-34).
inline QString AccessKey(const QString& series, const QString& number)
{
    return QStringLiteral("3518081234567800019965") + series + number + QStringLiteral("1000012345");
}

// The listing line of the file "<key>-nfe.xml" with an amount as the listing shows it;
// its number is characters 65-73 and its value begins at character 80.
inline QString ListingLine(const QString& key, const QString& shownValue)
{
    const QString name = key + QStringLiteral("-nfe.xml");
    return name + QStringLiteral(" ---------- ") + name.mid(25, 9) + QStringLiteral("------") + shownValue;
}

// Runs isql-fb on a script; returns its output. Fails the test when isql-fb fails.
inline QString RunIsql(const QString& scriptPath)
{
    QProcess isql;
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-i"), scriptPath});
    const bool finished = isql.waitForFinished(60000);
    const QString output = QString::fromUtf8(isql.readAllStandardOutput() + isql.readAllStandardError());
    EXPECT_TRUE(finished && isql.exitStatus() == QProcess::NormalExit && isql.exitCode() == 0)
        << "isql-fb failed on " << scriptPath.toStdString() << ":\n" << output.toStdString();
    return output;
}

// Creates database files, each with its statements (isql syntax), with one run of isql-fb.
inline void CreateDatabases(const std::vector<std::pair<QString, QString>>& databases)
{
    ASSERT_FALSE(databases.empty());
    QString text;
    for (const auto& [path, statements] : databases) {
        QFile::remove(path);
        text += QStringLiteral("create database '%1' user 'SYSDBA' password 'masterkey';\n").arg(path);
        text += statements;
        text += QStringLiteral("\ncommit;\n");
    }
    const QString script = databases.front().first + QStringLiteral(".sql");
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
    file.close();
    RunIsql(script);
    for (const auto& database : databases)
        ASSERT_TRUE(QFile::exists(database.first)) << "isql-fb did not create " << database.first.toStdString();
}

// Creates the database file `path` and runs `statements` in it.
inline void CreateDatabase(const QString& path, const QString& statements)
{
    CreateDatabases({{path, statements}});
}

// The right pane: remembers whether the wait cursor was on for every line appended.
class WatchedPane : public MemoryPane {
public:
    explicit WatchedPane(const FakeDialogs& dialogs) : dialogs_(dialogs) {}
    void AppendLine(const QString& line) override
    {
        if (dialogs_.waitDepth <= 0)
            appendedWithoutWait = true;
        MemoryPane::AppendLine(line);
    }
    bool appendedWithoutWait = false;

private:
    const FakeDialogs& dialogs_;
};

// Sets or removes environment variables and puts the old values back on destruction.
class EnvironmentGuard {
public:
    EnvironmentGuard() = default;
    EnvironmentGuard(const EnvironmentGuard&) = delete;
    EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;
    ~EnvironmentGuard()
    {
        for (const auto& [name, value] : saved_) {
            if (value)
                qputenv(name.constData(), *value);
            else
                qunsetenv(name.constData());
        }
    }
    void Set(const char* name, const QString& value)
    {
        Save(name);
        qputenv(name, value.toUtf8());
    }
    void Unset(const char* name)
    {
        Save(name);
        qunsetenv(name);
    }

private:
    void Save(const char* name)
    {
        if (saved_.count(name) == 0)
            saved_[name] = qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt;
    }
    std::map<QByteArray, std::optional<QByteArray>> saved_;
};

// Writes a file with the given permission bits (e.g. 0600).
inline void WriteFile(const QString& path, const QByteArray& bytes, QFile::Permissions permissions)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    ASSERT_TRUE(file.setPermissions(permissions));
}

inline const QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

} // namespace tallora::testing
