#pragma once
// What the application asks of the operating system, in one place: file names, private
// folders, file ownership and modes, hard links, the settings file's checks, processes,
// the terminal, the display and the console. Nothing else in src/app calls the operating
// system for these.
//
// PlatformPosix.cpp implements it for Linux and the other POSIX systems. PlatformWindows.cpp
// does it for Windows with Qt where Qt has it and, where it has not, with the Win32 calls
// of Win32.cpp (plain Win32 and the standard library, so that it also compiles without
// Qt). Paths.cpp holds the rules about path texts, the same on every system.
#include <QByteArray>
#include <QString>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

namespace tallora::platform {

// ---- File names. A file name never goes through a narrow code page: on POSIX the file
// system's bytes (QFile::encodeName), on Windows UTF-16.

// The path for the standard library (std::filesystem, the core's file reading).
std::filesystem::path FileSystemPath(const QString& name);
// A path as text; bytes that are no UTF-8 as \xNN (POSIX).
QString PathText(const std::filesystem::path& path);
// The last part of a path as text, as PathText writes it.
inline QString FileNameText(const std::filesystem::path& path) { return PathText(path.filename()); }

// ---- Path texts (Paths.cpp). The rules are the same everywhere; which apply depends on
// the style of the system, so that both are tested on any of them.
enum class PathStyle { Posix, Windows };
#ifdef _WIN32
inline constexpr PathStyle kNativePathStyle = PathStyle::Windows;
#else
inline constexpr PathStyle kNativePathStyle = PathStyle::Posix;
#endif

// A Windows drive path: a letter and a colon at the start ("C:\x.fdb", "C:/x.fdb",
// "c:vendas.fdb", "D:"). Under the Windows style such a text is a file name, never a
// connection string to a host named by one letter.
bool IsDrivePath(const QString& text);
// True when the absolute path of a local file holds a colon that Firebird would read as
// the end of a host name: any colon on POSIX; on Windows one after the drive's.
bool HasHostColon(const QString& path, PathStyle style = kNativePathStyle);

// ---- This user and this machine.

// A short text that tells this user from the others, for names of folders of one user
// in a shared place (the effective user id on POSIX, the user's SID on Windows).
QString UserTag();
// The folder for this user's files that nobody else may read: on Windows
// %LOCALAPPDATA%\TalloraXML; on POSIX the place the caller names is used instead.
QString UserDataFolder();
// True when the process of that number has ended (a process that cannot be asked counts
// as running).
bool ProcessHasEnded(qint64 pid);

// ---- Private folders.

// Creates the folder (readable and writable by this user alone; its parent must exist)
// or checks the one that is there: a real folder (not a link), owned by this user, that
// no other user may change. Throws tallora::Exception with a message that names the
// folder and what is wrong.
void EnsurePrivateFolder(const QString& path);

// ---- Files.

// A second name for an existing file (a hard link). Nothing, or why it failed.
std::optional<QString> MakeHardLink(const QString& existing, const QString& link);

// Whether this user may use a folder that others may share.
enum class FolderUse { Absent, Usable, Refused };
FolderUse UseOfFolder(const QString& path);
// Whether this user may write the file.
bool CanWrite(const QString& path);

// A small file that holds a secret, read only when it is this user's alone: a regular
// file (never a FIFO or a device: what is checked before opening is checked again on the
// open file, and the open never waits), of at most `maxBytes`, that no other user may read
// or change.
struct OwnFile {
    enum class Status { Read, Absent, NotRegular, TooLarge, OpenToOthers, Failed };
    Status status = Status::Failed;
    QByteArray bytes;  // Read: the contents
    QString error;     // Failed: the system's reason
};
OwnFile ReadOwnFile(const QString& path, qint64 maxBytes);
// How the user makes the file, already quoted for the message, this user's alone
// ("chmod 600 \"...\"" on POSIX).
QString MakeOwnFileHint(const QString& quotedPath);

// A new empty file in the folder, with a name that starts with `prefix`, created for this
// process alone and then given the access a file the user creates gets. Its path, or
// nothing with the reason in `error`.
std::optional<QString> CreateUniqueFile(const QString& folder, const QString& prefix, QString& error);

// The name of a file as a C library's fopen takes it: the file system's bytes on POSIX;
// UTF-8 on Windows, which libxlsxwriter turns into UTF-16 itself.
QByteArray LibraryFileName(const QString& path);
// Gives the file `from` the name `to`, in place of a file that has it. Nothing, or why
// it failed.
std::optional<QString> RenameReplacing(const QString& from, const QString& to);

// While it lives, the C library's formatting of numbers on this thread writes the point
// as the decimal separator, whatever the locale (libxlsxwriter writes numbers with it).
class PointForNumbers {
public:
    PointForNumbers();
    ~PointForNumbers();
    PointForNumbers(const PointForNumbers&) = delete;
    PointForNumbers& operator=(const PointForNumbers&) = delete;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// ---- The terminal, the display and the console.

// Whether the stream is a terminal (a console on Windows).
bool IsTerminal(std::FILE* stream);
// Whether a window can be shown: on POSIX a display (DISPLAY, WAYLAND_DISPLAY) or a Qt
// platform named in QT_QPA_PLATFORM; on Windows always.
bool HasDisplay();
// Made once at the start of the command line: on Windows standard output and error in
// binary mode (no \n becomes \r\n) and a console that shows UTF-8; nothing on POSIX.
void PrepareConsole();

// ---- Requests to end the program (db/EndOnSignal.cpp).

// The system's requests to end, as signal numbers: SIGTERM and SIGINT on POSIX; on
// Windows Ctrl+C and Ctrl+Break of the console (SIGINT) and its closing, the user's
// logging off and the system's shutdown (SIGTERM). Opens the channel that keeps them
// and takes them over (on POSIX it blocks both signals for this thread and the threads it
// starts); `noted` is called with the number as each arrives, maybe in a signal handler
// (so it may only set an atomic). False when the channel cannot be made.
bool OpenEndRequests(void (*noted)(int signal));
// Takes the requests over again after a library took them (the Firebird client does
// at its first connection); nothing when the channel is not open.
void ReclaimEndRequests();
// The next request, waited for at most `milliseconds` (for ever when negative); 0 when
// none came in that time or the channel is not open.
int WaitForEndRequest(int milliseconds);
// Shuts the Firebird client down (fb_shutdown with the reason) when the process has
// loaded it; nothing otherwise.
void ShutDownFirebirdClient(int reason);
// Holds standard output and error for this thread: a line another thread prints from
// now on waits for ever.
void HoldStandardOutput();

} // namespace tallora::platform
