/*
 * Wraps the Win32 calls behind functions that take and return standard C++ types, so that
 * PlatformWindows.cpp needs no Windows header. Failures come back as system error numbers or
 * status values, which ErrorText can turn into words. The private folder and the user's own file
 * are judged by one shared rule on owner and access list. Requests to end travel from the console
 * handler through a queue under a mutex to WaitForConsoleEndRequest; OpenConsoleEndRequests must
 * have succeeded first, or the wait returns 0 at once.
 */
#include "app/platform/Win32.h"

#ifdef _WIN32

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <aclapi.h>
#include <sddl.h>
#include <shlobj.h>

#include <chrono>
#include <clocale>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <fcntl.h>
#include <io.h>
#include <locale.h>
#include <memory>
#include <mutex>
#include <vector>

namespace tallora::win32 {

namespace {

// For memory that Windows allocates and the caller must release with LocalFree: message texts, SID
// strings and security descriptors.
struct LocalFreer {
    void operator()(void* memory) const { ::LocalFree(memory); }
};
// With T = void it also holds security descriptors, whose type is a plain void pointer.
template <typename T> using LocalMemory = std::unique_ptr<T, LocalFreer>;

struct HandleCloser {
    void operator()(HANDLE handle) const
    {
        // Both values mean "no handle": OpenProcess fails with null, CreateFileW with
        // INVALID_HANDLE_VALUE. unique_ptr skips only null by itself.
        if (handle != nullptr && handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle);
    }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// This user's SID (of the process's token), in `buffer`.
PSID CurrentUser(std::vector<unsigned char>& buffer)
{
    HANDLE raw = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &raw))
        return nullptr;
    const Handle token(raw);
    // The first call has no buffer and serves only to learn the size; the second fills the buffer.
    DWORD size = 0;
    ::GetTokenInformation(raw, TokenUser, nullptr, 0, &size);
    if (size == 0)
        return nullptr;
    buffer.resize(size);
    if (!::GetTokenInformation(raw, TokenUser, buffer.data(), size, &size))
        return nullptr;
    // The SID lies inside `buffer`, so the caller must keep the buffer alive and unchanged while
    // using it. Null means that the user could not be found out.
    return reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
}

bool IsWellKnown(PSID sid, WELL_KNOWN_SID_TYPE type) { return ::IsWellKnownSid(sid, type) != FALSE; }

// Whether the owner and the access list make the object this user's alone.
FolderProblem OwnerAndAccess(PSID owner, PACL access, PSID user)
{
    // An unknown owner or user counts as a mismatch, so a failed CurrentUser leads to refusal.
    if (owner == nullptr || user == nullptr)
        return FolderProblem::OtherOwner;
    // The Administrators group is accepted as owner because Windows can give it the ownership of
    // what an elevated administrator creates.
    if (!::EqualSid(owner, user) && !IsWellKnown(owner, WinBuiltinAdministratorsSid))
        return FolderProblem::OtherOwner;
    if (access == nullptr)  // no access list: everybody may do everything
        return FolderProblem::OpenToOthers;
    // The rights that let someone read or alter the content, delete the object, or grant
    // themselves more through WRITE_DAC and WRITE_OWNER. An entry with none of them, such as one
    // that allows only reading attributes, does no harm to privacy and is passed over.
    constexpr ACCESS_MASK kReadOrChange = GENERIC_ALL | GENERIC_READ | GENERIC_WRITE | FILE_READ_DATA |
                                          FILE_WRITE_DATA | FILE_APPEND_DATA | WRITE_DAC | WRITE_OWNER | DELETE;
    for (DWORD i = 0; i < access->AceCount; ++i) {
        void* entry = nullptr;
        // An entry that cannot be read might allow anybody in, so it counts as open.
        if (!::GetAce(access, i, &entry))
            return FolderProblem::OpenToOthers;
        const auto* header = static_cast<const ACE_HEADER*>(entry);
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE) != 0)
            continue;  // a denial, or an entry only for what is created inside
        const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
        if ((allowed->Mask & kReadOrChange) == 0)
            continue;
        // The SID is stored in place at the end of the entry; SidStart is merely its first DWORD.
        PSID sid = const_cast<DWORD*>(&allowed->SidStart);
        // The holders that may have these rights. An entry that gives Everyone FILE_READ_DATA
        // matches none of them and ends in OpenToOthers.
        if (::EqualSid(sid, user) || IsWellKnown(sid, WinLocalSystemSid) ||
            IsWellKnown(sid, WinBuiltinAdministratorsSid) || IsWellKnown(sid, WinCreatorOwnerSid))
            continue;
        return FolderProblem::OpenToOthers;
    }
    return FolderProblem::None;
}

} // namespace

std::wstring ErrorText(unsigned long error)
{
    wchar_t* text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address
    // through this argument, hence the cast of a pointer to a pointer. Inserts are ignored because
    // there are no values to fill them with.
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
        0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    const LocalMemory<wchar_t> owned(text);
    // A number the system has no text for still gives something to show: 1234 becomes "error
    // 1234".
    std::wstring message = length > 0 ? std::wstring(text, length) : L"error " + std::to_wstring(error);
    // System messages end in a full stop and a line break. "Access is denied.\r\n" becomes "Access
    // is denied", which fits inside the parentheses of the caller's sentence.
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L'.'))
        message.pop_back();
    return message;
}

std::wstring LocalAppDataFolder()
{
    wchar_t* folder = nullptr;
    // The returned pointer must go to CoTaskMemFree whether or not the call succeeds, so both
    // paths free it. An empty result makes the caller fall back to Qt's location.
    if (::SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &folder) != S_OK) {
        ::CoTaskMemFree(folder);
        return {};
    }
    std::wstring path(folder);
    ::CoTaskMemFree(folder);
    return path;
}

// The SID in its text form, which EnsurePrivateFolder writes into its access list. Empty if the
// user cannot be determined.
std::wstring UserSid()
{
    std::vector<unsigned char> buffer;
    PSID user = CurrentUser(buffer);
    wchar_t* text = nullptr;
    if (user == nullptr || !::ConvertSidToStringSidW(user, &text))
        return {};
    const LocalMemory<wchar_t> owned(text);
    return std::wstring(text);
}

// Creates the folder with a closed access list if it is missing, then checks whatever stands at
// that path, new or old. `error` holds a system error number only for CannotCreate and CannotRead;
// for the other results it stays 0.
FolderProblem EnsurePrivateFolder(const std::wstring& path, unsigned long& error)
{
    error = 0;
    const std::wstring sid = UserSid();
    if (sid.empty()) {
        error = ::GetLastError();
        return FolderProblem::CannotRead;
    }
    // Full access for this user and the system, inherited by what is created inside, and
    // nothing inherited from the parent ("P": protected).
    const std::wstring descriptor = L"D:P(A;OICI;FA;;;" + sid + L")(A;OICI;FA;;;SY)";
    PSECURITY_DESCRIPTOR made = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(descriptor.c_str(), SDDL_REVISION_1, &made,
                                                                nullptr)) {
        error = ::GetLastError();
        return FolderProblem::CannotCreate;
    }
    const LocalMemory<void> owned(made);
    // These attributes take effect only if CreateDirectoryW really makes the folder. One that
    // already exists keeps its own access list, which is why the checks below follow in both
    // cases.
    SECURITY_ATTRIBUTES attributes{sizeof(SECURITY_ATTRIBUTES), made, FALSE};
    if (!::CreateDirectoryW(path.c_str(), &attributes) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
        error = ::GetLastError();
        return FolderProblem::CannotCreate;
    }

    // This call describes a link or junction itself, not its target, so the reparse-point test
    // below can refuse a folder that leads elsewhere.
    const DWORD kind = ::GetFileAttributesW(path.c_str());
    if (kind == INVALID_FILE_ATTRIBUTES) {
        error = ::GetLastError();
        return FolderProblem::CannotRead;
    }
    if ((kind & FILE_ATTRIBUTE_DIRECTORY) == 0 || (kind & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return FolderProblem::NotAFolder;

    // `owner` and `access` point into the descriptor returned in `present`, so only that one is
    // freed, and not before OwnerAndAccess is done.
    PSID owner = nullptr;
    PACL access = nullptr;
    PSECURITY_DESCRIPTOR present = nullptr;
    const DWORD read = ::GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT,
                                               OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner,
                                               nullptr, &access, nullptr, &present);
    // This function returns its error directly instead of leaving it to GetLastError.
    if (read != ERROR_SUCCESS) {
        error = read;
        return FolderProblem::CannotRead;
    }
    const LocalMemory<void> ownedPresent(present);
    std::vector<unsigned char> buffer;
    return OwnerAndAccess(owner, access, CurrentUser(buffer));
}

unsigned long MakeHardLink(const std::wstring& existing, const std::wstring& link)
{
    // The arguments are swapped on purpose: Windows wants the new name first. 0 means success.
    return ::CreateHardLinkW(link.c_str(), existing.c_str(), nullptr) ? 0 : ::GetLastError();
}

unsigned long RenameReplacing(const std::wstring& from, const std::wstring& to)
{
    // Write-through makes the call return only once the move has reached the disk. Copying is not
    // allowed here, so a move to another volume fails with an error.
    return ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? 0
               : ::GetLastError();
}

bool ProcessHasEnded(std::uint32_t pid)
{
    const Handle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    // Only an unknown number proves the end. Any other failure, such as access denied, means that
    // a process may be there, and the answer is false.
    if (process == nullptr)
        return ::GetLastError() == ERROR_INVALID_PARAMETER;  // no process of that number
    DWORD code = 0;
    // Opening can succeed for a process that has already ended, as long as somebody still holds a
    // handle to it, so the exit code is asked as well.
    return ::GetExitCodeProcess(process.get(), &code) && code != STILL_ACTIVE;
}

// Opens first and then judges type, size and access through the handle, so each check concerns the
// very file that is read. Failures of the system leave the initial status and put the number in
// `error`.
OwnFile ReadOwnFile(const std::wstring& path, long long maxBytes)
{
    OwnFile result;
    // Opened without waiting on anything: a pipe or a device is seen by its type below
    // and never read.
    const Handle file(::CreateFileW(path.c_str(), GENERIC_READ | READ_CONTROL, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        result.error = ::GetLastError();
        if (result.error == ERROR_FILE_NOT_FOUND || result.error == ERROR_PATH_NOT_FOUND)
            result.status = OwnFile::Status::Absent;
        return result;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    // The open flags let a folder or a link be opened as itself, so both arrive here and are
    // reported as not regular. The type is asked first because the file information only makes
    // sense for a disk file.
    if (::GetFileType(file.get()) != FILE_TYPE_DISK || !::GetFileInformationByHandle(file.get(), &information) ||
        (information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
        result.status = OwnFile::Status::NotRegular;
        return result;
    }
    // The size comes in two 32-bit halves; the high one is widened before the shift or its bits
    // would be lost. High 1 and low 5 give 4294967301.
    const long long size = (static_cast<long long>(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
    if (size > maxBytes) {
        result.status = OwnFile::Status::TooLarge;
        return result;
    }

    PSID owner = nullptr;
    PACL access = nullptr;
    PSECURITY_DESCRIPTOR present = nullptr;
    const DWORD read = ::GetSecurityInfo(file.get(), SE_FILE_OBJECT,
                                         OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner, nullptr,
                                         &access, nullptr, &present);
    if (read != ERROR_SUCCESS) {
        result.error = read;
        return result;
    }
    const LocalMemory<void> ownedPresent(present);
    std::vector<unsigned char> buffer;
    // Every problem, a foreign owner included, is reported as OpenToOthers.
    if (OwnerAndAccess(owner, access, CurrentUser(buffer)) != FolderProblem::None) {
        result.status = OwnFile::Status::OpenToOthers;
        return result;
    }

    // One byte more than allowed, so that a file that is too long can be told from one that fits
    // exactly.
    result.bytes.resize(std::size_t(maxBytes) + 1);
    std::size_t got = 0;
    // ReadFile may deliver less than asked, so it is repeated until it gives 0 bytes or the buffer
    // is full. With maxBytes 100 the buffer has 101 bytes: a file of 100 gives 100, then 0, and is
    // accepted; a longer one fills all 101 and is refused below.
    for (;;) {
        DWORD part = 0;
        if (!::ReadFile(file.get(), result.bytes.data() + got, DWORD(result.bytes.size() - got), &part, nullptr)) {
            result.error = ::GetLastError();
            result.bytes.clear();
            return result;
        }
        if (part == 0 || (got += part) == result.bytes.size())
            break;
    }
    result.bytes.resize(got);
    if (static_cast<long long>(got) > maxBytes) {  // grew after the check
        result.bytes.clear();
        result.status = OwnFile::Status::TooLarge;
        return result;
    }
    result.status = OwnFile::Status::Read;
    return result;
}

bool IsConsole(std::FILE* stream)
{
    const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
    DWORD mode = 0;
    // GetConsoleMode succeeds only on a console, so output sent to a file or a pipe gives false.
    return handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) != FALSE;
}

void PrepareConsole()
{
    // Text still in the buffers has to go out before the mode changes. In binary mode "\n" is no
    // longer turned into "\r\n", and UTF-8 bytes pass unchanged to a console set to the same code
    // page.
    std::fflush(stdout);
    std::fflush(stderr);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
    ::SetConsoleOutputCP(CP_UTF8);
    ::SetConsoleCP(CP_UTF8);
}

// The thread must get a locale of its own before setlocale is called, or the change would reach
// the whole process. The call returns the earlier mode, or -1 if it failed.
CNumericLocale::CNumericLocale() : mode_(::_configthreadlocale(_ENABLE_PER_THREAD_LOCALE))
{
    // Asking with a null name changes nothing. The answer is copied because a later setlocale may
    // overwrite the text it points to.
    if (const char* current = std::setlocale(LC_NUMERIC, nullptr))
        before_ = current;
    std::setlocale(LC_NUMERIC, "C");
}

CNumericLocale::~CNumericLocale()
{
    // The reverse of the constructor: the locale goes back while the thread still has its own, and
    // the mode after it. This must happen on the thread that made the object.
    if (!before_.empty())
        std::setlocale(LC_NUMERIC, before_.c_str());
    if (mode_ != -1)
        ::_configthreadlocale(mode_);
}

namespace {

// Guards the queue and `endOpen`; the condition variable wakes whoever waits for the queue to
// fill.
std::mutex endMutex;
std::condition_variable endArrived;
std::deque<int> endRequests;
void (*endNoted)(int) = nullptr;
bool endOpen = false;

// Windows calls this on a thread of its own, not inside an interrupted one as with a POSIX signal,
// so a mutex and a queue can be used here.
BOOL WINAPI ConsoleEndHandler(DWORD event)
{
    // 0 stands for an event that is not a request to end; FALSE then passes it to the next
    // handler.
    const int signal = NoteConsoleEvent(event);
    if (signal == 0)
        return FALSE;
    // From a closing, logging off or shutdown, the system ends the process as soon as the
    // handler returns: the program's own ending (which ends the process) gets the time.
    if (signal == SIGTERM)
        ::Sleep(10000);
    return TRUE;
}

} // namespace

// Translates the event into the signal number that the POSIX side would deliver, tells the
// callback, and queues it for the waiting thread.
int NoteConsoleEvent(unsigned long event)
{
    int signal = 0;
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        signal = SIGINT;
        break;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        signal = SIGTERM;
        break;
    default:
        return 0;
    }
    // Called before the lock is taken, so the callback does not run with the queue locked.
    if (endNoted != nullptr)
        endNoted(signal);
    {
        std::lock_guard lock(endMutex);
        endRequests.push_back(signal);
    }
    endArrived.notify_all();
    return signal;
}

bool OpenConsoleEndRequests(void (*noted)(int signal))
{
    std::lock_guard lock(endMutex);
    if (endOpen)
        return true;
    // Set before the handler is registered, since an event may arrive at once. If registering
    // fails, `endOpen` stays false and a later call tries again; after a success, further calls
    // keep the first callback.
    endNoted = noted;
    endOpen = ::SetConsoleCtrlHandler(ConsoleEndHandler, TRUE) != 0;
    return endOpen;
}

// Removing and adding the handler again moves it ahead of those that other code has registered
// since. Requests already queued are kept.
void ReclaimConsoleEndRequests()
{
    std::lock_guard lock(endMutex);
    if (!endOpen)
        return;
    // The handler added last is called first.
    ::SetConsoleCtrlHandler(ConsoleEndHandler, FALSE);
    ::SetConsoleCtrlHandler(ConsoleEndHandler, TRUE);
}

int WaitForConsoleEndRequest(int milliseconds)
{
    std::unique_lock lock(endMutex);
    if (!endOpen)
        return 0;
    // Tested before waiting and after each wake-up, so a request queued earlier is taken at once
    // and a wake-up without one is ignored.
    const auto arrived = [] { return !endRequests.empty(); };
    // A negative time waits without limit and 0 only looks. Each call takes the oldest request, so
    // a Ctrl+C followed by a closing gives SIGINT, then SIGTERM on the next call.
    if (milliseconds < 0)
        endArrived.wait(lock, arrived);
    else if (!endArrived.wait_for(lock, std::chrono::milliseconds(milliseconds), arrived))
        return 0;
    const int signal = endRequests.front();
    endRequests.pop_front();
    return signal;
}

void ShutDownLoadedFirebirdClient(int reason)
{
    // Finds the client only if it is already loaded and adds no reference, so there is nothing to
    // release afterwards.
    HMODULE client = ::GetModuleHandleW(L"fbclient.dll");
    if (client == nullptr)
        return;
    using Shutdown = int(__stdcall*)(unsigned int, int);
    // The detour through void* avoids a direct cast between unrelated function types. The shutdown
    // may take up to 5000 ms.
    if (auto shutdown = reinterpret_cast<Shutdown>(reinterpret_cast<void*>(::GetProcAddress(client, "fb_shutdown"))))
        shutdown(5000, reason);
}

// Takes both stream locks and does not give them back, so other threads that print through these
// streams wait from here on.
void HoldStandardOutput()
{
    ::_lock_file(stdout);
    ::_lock_file(stderr);
}

} // namespace tallora::win32

#endif
