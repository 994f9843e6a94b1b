// The rules about path texts that tell a Windows drive path from a Firebird connection
// string. They are plain functions of the text, so both styles are tested here.
#include "app/db/DatabaseLocation.h"
#include "app/platform/Platform.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace tallora {
namespace {

using platform::PathStyle;

TEST(PathRules, DrivePathIsNeverAConnectionStringUnderWindows)
{
    struct Case {
        const char* text;
        bool drive;           // IsDrivePath
        bool serverPosix;     // IsConnectionString under the POSIX style
        bool serverWindows;   // ... under the Windows style
    };
    const Case cases[] = {
        {"C:\\x.fdb", true, true, false},
        {"C:/x.fdb", true, true, false},
        {"c:/dados/vendas.fdb", true, true, false},
        {"D:vendas.fdb", true, true, false},  // relative to drive D:'s current folder
        {"Z:\\loja 10:00\\vendas.fdb", true, true, false},
        {"C:", true, false, false},
        {"servidor:C:/dados/vendas.fdb", false, true, true},
        {"192.168.0.10/3050:C:\\dados\\vendas.fdb", false, true, true},
        {"s1:/dados/vendas.fdb", false, true, true},  // a host of two characters
        {"[::1]:/dados/vendas.fdb", false, true, true},
        {"1:/x.fdb", false, true, true},  // a digit is no drive letter
        {"\\\\servidor\\pasta\\vendas.fdb", false, false, false},
        {"/dados/vendas.fdb", false, false, false},
        {"Ç:/x.fdb", false, false, false},
        {"", false, false, false},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(platform::IsDrivePath(text), c.drive) << c.text;
        EXPECT_EQ(DatabaseLocation::IsConnectionString(text, PathStyle::Posix), c.serverPosix) << c.text;
        EXPECT_EQ(DatabaseLocation::IsConnectionString(text, PathStyle::Windows), c.serverWindows) << c.text;
    }
}

TEST(PathRules, OnlyAColonBeyondTheDriveNeedsAColonFreeName)
{
    struct Case {
        const char* path;
        bool posix;
        bool windows;
    };
    const Case cases[] = {
        {"/dados/vendas.fdb", false, false},
        {"/srv/loja 10:00/vendas.fdb", true, true},
        {"C:\\dados\\vendas.fdb", true, false},
        {"C:/dados/vendas.fdb", true, false},
        {"C:/loja 10:00/vendas.fdb", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::HasHostColon(QString::fromUtf8(c.path), PathStyle::Posix), c.posix) << c.path;
        EXPECT_EQ(platform::HasHostColon(QString::fromUtf8(c.path), PathStyle::Windows), c.windows) << c.path;
    }
}

// A file name with characters beyond ASCII goes to the file system and back unchanged.
TEST(FileNames, NameBeyondAsciiReachesTheFileAndComesBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ação €.xml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const std::filesystem::path native = platform::FileSystemPath(path);
    EXPECT_TRUE(std::filesystem::is_regular_file(native));
    EXPECT_EQ(platform::FileNameText(native), QStringLiteral("ação €.xml"));
}

} // namespace
} // namespace tallora
