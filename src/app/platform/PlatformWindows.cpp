// The platform on Windows: Qt where Qt has it, the Win32 calls of Win32.cpp where not.
// (Not built on Linux: Qt for Windows is not at hand there; Win32.cpp is compiled by
// scripts/test-windows.sh.)
#include "app/platform/Platform.h"

#include "app/platform/Win32.h"
#include "util/Excecoes.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace tallora::platform {

namespace {

std::wstring Wide(const QString& path) { return QDir::toNativeSeparators(path).toStdWString(); }

QString SystemError(unsigned long error) { return QString::fromStdWString(win32::ErrorText(error)); }

[[noreturn]] void RefuseFolder(const QString& path, const QString& problem)
{
    throw Exception(QStringLiteral("A pasta particular \"%1\" do banco de dados %2; ela não será usada.")
                        .arg(QDir::toNativeSeparators(path), problem)
                        .toStdString());
}

} // namespace

std::filesystem::path FileSystemPath(const QString& name)
{
    return std::filesystem::path(name.toStdU16String());
}

QString PathText(const std::filesystem::path& path) { return QString::fromStdU16String(path.u16string()); }

QString UserTag() { return QString::fromStdWString(win32::UserSid()); }

QString UserDataFolder()
{
    // %LOCALAPPDATA%\TalloraXML, made this user's alone: it holds the settings file, in
    // place of POSIX's mode checks on the file.
    static const QString folder = [] {
        QString local = QString::fromStdWString(win32::LocalAppDataFolder());
        if (local.isEmpty())
            local = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        const QString own = QDir::fromNativeSeparators(local) + QStringLiteral("/TalloraXML");
        // Made now if it is not there; a folder that cannot be made or is not private shows
        // later, where a file in it is used (the settings file's own check, the private
        // folders inside it).
        try {
            EnsurePrivateFolder(own);
        } catch (const Exception&) {
        }
        return own;
    }();
    return folder;
}

bool ProcessHasEnded(qint64 pid) { return pid > 0 && win32::ProcessHasEnded(std::uint32_t(pid)); }

void EnsurePrivateFolder(const QString& path)
{
    unsigned long error = 0;
    switch (win32::EnsurePrivateFolder(Wide(path), error)) {
    case win32::FolderProblem::None:
        return;
    case win32::FolderProblem::CannotCreate:
        RefuseFolder(path, QStringLiteral("não pode ser criada (%1)").arg(SystemError(error)));
    case win32::FolderProblem::CannotRead:
        RefuseFolder(path, QStringLiteral("não pode ser lida (%1)").arg(SystemError(error)));
    case win32::FolderProblem::NotAFolder:
        RefuseFolder(path, QStringLiteral("não é uma pasta"));
    case win32::FolderProblem::OtherOwner:
        RefuseFolder(path, QStringLiteral("pertence a outro usuário"));
    case win32::FolderProblem::OpenToOthers:
        RefuseFolder(path, QStringLiteral("pode ser lida ou alterada por outros usuários"));
    }
}

std::optional<QString> MakeHardLink(const QString& existing, const QString& link)
{
    const unsigned long error = win32::MakeHardLink(Wide(existing), Wide(link));
    if (error == 0)
        return std::nullopt;
    return SystemError(error);
}

FolderUse UseOfFolder(const QString& path)
{
    const QFileInfo folder(path);
    if (!folder.exists())
        return FolderUse::Absent;
    return folder.isDir() && folder.isReadable() && folder.isWritable() ? FolderUse::Usable : FolderUse::Refused;
}

bool CanWrite(const QString& path) { return QFileInfo(path).isWritable(); }

OwnFile ReadOwnFile(const QString& path, qint64 maxBytes)
{
    const win32::OwnFile read = win32::ReadOwnFile(Wide(path), maxBytes);
    OwnFile result;
    result.status = OwnFile::Status(int(read.status));
    result.bytes = QByteArray(read.bytes.data(), qsizetype(read.bytes.size()));
    if (read.status == win32::OwnFile::Status::Failed)
        result.error = SystemError(read.error);
    return result;
}

QString MakeOwnFileHint(const QString& quotedPath)
{
    return QStringLiteral("icacls %1 /inheritance:r /grant:r \"%USERNAME%:F\"").arg(quotedPath);
}

std::optional<QString> CreateUniqueFile(const QString& folder, const QString& prefix, QString& error)
{
    // QTemporaryFile makes the file for this process alone; it keeps it when it is let go.
    QTemporaryFile file(QDir(folder).filePath(prefix + QStringLiteral("XXXXXX")));
    file.setAutoRemove(false);
    if (!file.open()) {
        error = file.errorString();
        return std::nullopt;
    }
    const QString name = file.fileName();
    file.close();
    // The access a file the user creates in that folder gets.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    return name;
}

QByteArray LibraryFileName(const QString& path) { return path.toUtf8(); }

std::optional<QString> RenameReplacing(const QString& from, const QString& to)
{
    const unsigned long error = win32::RenameReplacing(Wide(from), Wide(to));
    if (error == 0)
        return std::nullopt;
    return SystemError(error);
}

struct PointForNumbers::State {
    win32::CNumericLocale locale;
};

PointForNumbers::PointForNumbers() : state_(std::make_unique<State>()) {}

PointForNumbers::~PointForNumbers() = default;

bool IsTerminal(std::FILE* stream) { return win32::IsConsole(stream); }

bool HasDisplay() { return true; }

void PrepareConsole() { win32::PrepareConsole(); }

bool OpenEndRequests(void (*noted)(int signal)) { return win32::OpenConsoleEndRequests(noted); }

void ReclaimEndRequests() { win32::ReclaimConsoleEndRequests(); }

int WaitForEndRequest(int milliseconds) { return win32::WaitForConsoleEndRequest(milliseconds); }

void ShutDownFirebirdClient(int reason) { win32::ShutDownLoadedFirebirdClient(reason); }

void HoldStandardOutput() { win32::HoldStandardOutput(); }

} // namespace tallora::platform
