// The comparison run by a user who is not root and not the owner of Firebird's shared lock
// folder, as a back-office clerk runs it: the command line started as the user nobody.
// Root passes every file permission check, so these cases exist only for another user.
#include "app/db/DatabaseComparison.h"

#include "DatabaseTestSupport.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tallora {
namespace {

constexpr uid_t kNobody = 65534;

class DatabaseOtherUserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "runs the command line as the user nobody, which only root can do";
        if (RunAsNobody({QStringLiteral("--version")}).status != 0)
            GTEST_SKIP() << "the user nobody cannot run " TALLORA_EXECUTABLE " (a folder on its way is closed)";
        ASSERT_TRUE(dir_.isValid());
        DatabaseComparison::PrepareEmbeddedEngine();
        // Everyone may enter the test's folder; only nobody may write its temporary folder.
        ASSERT_EQ(::chmod(QFile::encodeName(dir_.path()).constData(), 0755), 0);
        temp_ = dir_.filePath(QStringLiteral("tmp"));
        ASSERT_TRUE(QDir().mkdir(temp_));
        ASSERT_EQ(::chown(QFile::encodeName(temp_).constData(), kNobody, kNobody), 0);
        invoices_ = dir_.filePath(QStringLiteral("notas"));
        ASSERT_TRUE(QDir().mkdir(invoices_));
        ASSERT_EQ(::chmod(QFile::encodeName(invoices_).constData(), 0755), 0);

        // The shared lock folder exists and is not nobody's (root's embedded engine made it).
        database_ = dir_.filePath(QStringLiteral("vendas.fdb"));
        testing::CreateDatabase(database_, QStringLiteral(
            "create table tvendanfce (numeronfcce integer, serie integer, valortotalnfce numeric(15,2));\n"));
        ASSERT_EQ(::chmod(QFile::encodeName(database_).constData(), 0644), 0);  // nobody may only read it
        struct stat shared {};
        const QByteArray sharedLock = qEnvironmentVariableIsSet("FIREBIRD_LOCK") ? QByteArray() : QByteArray("/tmp/firebird");
        if (sharedLock.isEmpty() || ::stat(sharedLock.constData(), &shared) != 0 || shared.st_uid == kNobody ||
            (shared.st_mode & S_IRWXO) == S_IRWXO)
            GTEST_SKIP() << "the shared lock folder /tmp/firebird is not another user's here";
    }

    struct Result {
        int status;
        QStringList err;
    };

    Result TallyAsNobody()
    {
        return RunAsNobody({QStringLiteral("tally"), invoices_, QStringLiteral("--database"), database_});
    }

    Result RunAsNobody(const QStringList& arguments)
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("pt_BR.UTF-8"));
        environment.insert(QStringLiteral("HOME"), temp_);
        environment.insert(QStringLiteral("TMPDIR"), temp_);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), temp_ + QStringLiteral("/config"));
        QProcess talloraxml;
        talloraxml.setProcessEnvironment(environment);
        talloraxml.setChildProcessModifier([] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                ::_exit(99);
        });
        talloraxml.start(QStringLiteral(TALLORA_EXECUTABLE), arguments);
        if (!talloraxml.waitForFinished(60000) || talloraxml.exitStatus() != QProcess::NormalExit)
            return {-1, {}};
        return {talloraxml.exitCode(), QString::fromUtf8(talloraxml.readAllStandardError()).split(QLatin1Char('\n'))};
    }

    QString PrivateLock() const { return temp_ + QStringLiteral("/firebird-%1").arg(kNobody); }

    QTemporaryDir dir_;
    QString temp_, invoices_, database_;
};

TEST_F(DatabaseOtherUserTest, PrivateLockFolderMustBeTheUsersOwn)
{
    // Another user's folder in its place: refused with a message, nothing opened.
    ASSERT_TRUE(QDir().mkdir(PrivateLock()));
    ASSERT_EQ(::chmod(QFile::encodeName(PrivateLock()).constData(), 0755), 0);
    Result theirs = TallyAsNobody();
    EXPECT_EQ(theirs.status, 1);
    EXPECT_TRUE(theirs.err.join('\n').contains(QStringLiteral("pertence a outro usuário")))
        << theirs.err.join('\n').toStdString();
    EXPECT_TRUE(theirs.err.join('\n').contains(PrivateLock())) << theirs.err.join('\n').toStdString();

    // Nobody's own, but anybody may write it: refused too.
    ASSERT_EQ(::chown(QFile::encodeName(PrivateLock()).constData(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(PrivateLock()).constData(), 0777), 0);
    Result open = TallyAsNobody();
    EXPECT_EQ(open.status, 1);
    EXPECT_TRUE(open.err.join('\n').contains(QStringLiteral("pode ser alterada por outros usuários")))
        << open.err.join('\n').toStdString();

    // None there: the program makes it, for nobody alone.
    ASSERT_TRUE(QDir(PrivateLock()).removeRecursively());
    TallyAsNobody();
    struct stat made {};
    ASSERT_EQ(::stat(QFile::encodeName(PrivateLock()).constData(), &made), 0);
    EXPECT_EQ(made.st_uid, kNobody);
    EXPECT_EQ(made.st_mode & 0777, 0700u);
}

TEST_F(DatabaseOtherUserTest, ReadOnlyDatabaseFileSaysSo)
{
    Result result = TallyAsNobody();
    EXPECT_EQ(result.status, 1);
    ASSERT_GE(result.err.size(), 3) << result.err.join('\n').toStdString();
    EXPECT_EQ(result.err[0], DatabaseComparison::kConnectionFailed);
    EXPECT_EQ(result.err[1], DatabaseComparison::kReadOnlyFile);
    EXPECT_TRUE(result.err[2].contains(QStringLiteral("no permission for read-write access"))) << result.err.join('\n').toStdString();
}

} // namespace
} // namespace tallora
