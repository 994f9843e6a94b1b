#pragma once
// The Win32 calls of the Windows platform (PlatformWindows.cpp), on wide strings (UTF-16,
// never the ANSI code page) and the standard library only, so that this part builds and
// is checked without Qt (scripts/test-windows.sh compiles it with MinGW-w64).
//
// In place of POSIX's owner and mode bits, a file or folder is "this user's alone" when
// its owner is this user (or the Administrators group, which owns what an elevated
// process creates) and its access list lets nobody else in but the system itself and the
// Administrators, who can take any file anyway.
#ifdef _WIN32

#include <cstdint>
#include <cstdio>
#include <string>

namespace tallora::win32 {

// The system's text for an error code (GetLastError).
std::wstring ErrorText(unsigned long error);

// %LOCALAPPDATA% (the user's local application data folder), or empty.
std::wstring LocalAppDataFolder();
// This user's SID as text ("S-1-5-21-..."), or empty.
std::wstring UserSid();

enum class FolderProblem { None, CannotCreate, CannotRead, NotAFolder, OtherOwner, OpenToOthers };
// Creates the folder so that only this user (and the system) may use it, or checks the
// one that is there: a real folder (not a link or junction), this user's alone. On
// CannotCreate and CannotRead, `error` holds the system's code.
FolderProblem EnsurePrivateFolder(const std::wstring& path, unsigned long& error);

// A hard link; 0 when made, else the system's code.
unsigned long MakeHardLink(const std::wstring& existing, const std::wstring& link);

// Gives `from` the name `to`, in place of a file that has it; 0 when done, else the
// system's code.
unsigned long RenameReplacing(const std::wstring& from, const std::wstring& to);

// True when the process of that number has ended or does not exist.
bool ProcessHasEnded(std::uint32_t pid);

struct OwnFile {
    enum class Status { Read, Absent, NotRegular, TooLarge, OpenToOthers, Failed };
    Status status = Status::Failed;
    std::string bytes;
    unsigned long error = 0;
};
// A small file read only when it is an ordinary disk file of at most maxBytes that is
// this user's alone; the checks are made on the open handle, which is the file read.
OwnFile ReadOwnFile(const std::wstring& path, long long maxBytes);

// Whether the stream is a console.
bool IsConsole(std::FILE* stream);
// Standard output and error in binary mode, and a console that shows UTF-8.
void PrepareConsole();

// The console's requests to end, as signal numbers: Ctrl+C and Ctrl+Break as SIGINT;
// the console's closing, logging off and shutdown as SIGTERM (see
// platform::OpenEndRequests). `noted` is called as each arrives, on the system's thread.
bool OpenConsoleEndRequests(void (*noted)(int signal));
// What the console's handler does with an event (CTRL_C_EVENT...): keeps it as a
// request and gives its signal, or 0 for an event that is no request to end. The tests
// call it, as Wine cannot raise console events.
int NoteConsoleEvent(unsigned long event);
// Puts this program's handler first again, after a library added its own.
void ReclaimConsoleEndRequests();
// The next request, waited for at most `milliseconds` (for ever when negative), or 0.
int WaitForConsoleEndRequest(int milliseconds);
// fb_shutdown of the Firebird client (fbclient.dll) when the process has loaded it.
void ShutDownLoadedFirebirdClient(int reason);
// Holds standard output and error for this thread (_lock_file).
void HoldStandardOutput();

// While it lives, this thread formats numbers with the C locale's decimal point.
class CNumericLocale {
public:
    CNumericLocale();
    ~CNumericLocale();
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    int mode_ = 0;
    std::string before_;
};

} // namespace tallora::win32

#endif
