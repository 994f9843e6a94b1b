// The Win32 part of the platform on Windows (run under Wine by scripts/test-windows.sh):
// private folders, the settings file's checks, hard links, processes, the console.
#include "app/platform/Win32.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <sddl.h>

#include <fcntl.h>
#include <io.h>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cwchar>
#include <string>

namespace tallora::win32 {
namespace {

// Fixture for the file and folder tests: each test gets an empty private folder in the temporary
// folder, so what a test leaves under a name listed in TearDown cannot reach the next one.
class Win32Test : public testing::Test {
protected:
    void SetUp() override
    {
        wchar_t temp[MAX_PATH + 1] = {};
        ASSERT_GT(::GetTempPathW(MAX_PATH + 1, temp), 0u);
        // GetTempPathW ends its path with a backslash, so none is added here. The process id keeps
        // simultaneous runs apart, and the accented letters and the euro sign make every path in
        // these tests go beyond ASCII.
        root_ = std::wstring(temp) + L"tallora-win32-" + std::to_wstring(::GetCurrentProcessId()) + L"-ção€";
        unsigned long error = 0;
        ASSERT_EQ(EnsurePrivateFolder(root_, error), FolderProblem::None) << error;
    }
    void TearDown() override
    {
        // RemoveDirectoryW removes only empty folders, so the files go first, then the inner
        // folder, then the root. Results are ignored because a test creates just some of these
        // names. A test that makes another name must remove it itself, or the root stays behind.
        for (const wchar_t* name : {L"\\database.conf", L"\\big.conf", L"\\link.conf"})
            ::DeleteFileW((root_ + name).c_str());
        ::RemoveDirectoryW((root_ + L"\\inner").c_str());
        ::RemoveDirectoryW(root_.c_str());
    }
    // A file of this user alone, as one created in the private folder is on Windows
    // (Wine gives a new file the access of its Unix mode instead of the folder's); `more`
    // adds entries to its access list.
    void Write(const std::wstring& path, const std::string& bytes, const std::wstring& more = L"")
    {
        // D:P starts an access list that inherits nothing from the folder; its first entry gives
        // this user full access. Windows reads entries in order, so those in `more` come after the
        // user's own grant.
        const std::wstring text = L"D:P(A;;FA;;;" + UserSid() + L")" + more;
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(text.c_str(), SDDL_REVISION_1,
                                                                         &descriptor, nullptr));
        SECURITY_ATTRIBUTES attributes{sizeof(SECURITY_ATTRIBUTES), descriptor, FALSE};
        ::DeleteFileW(path.c_str());
        // The descriptor counts only when a file is created. CREATE_ALWAYS over an existing file
        // would keep the old access list, which is why the file is deleted first.
        const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, &attributes, CREATE_ALWAYS,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        ::LocalFree(descriptor);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        ASSERT_TRUE(::WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr));
        ::CloseHandle(file);
    }
    std::wstring root_;
};

TEST_F(Win32Test, PrivateFolderIsCreatedForThisUserAndAcceptedAgain)
{
    unsigned long error = 0;
    EXPECT_EQ(EnsurePrivateFolder(root_, error), FolderProblem::None);  // the folder that is there
    EXPECT_EQ(EnsurePrivateFolder(root_ + L"\\inner", error), FolderProblem::None);
    Write(root_ + L"\\database.conf", "x");
    EXPECT_EQ(EnsurePrivateFolder(root_ + L"\\database.conf", error), FolderProblem::NotAFolder);
    // Only the last folder of a path is created: with the parent missing the call fails and hands
    // back the system's error code.
    EXPECT_EQ(EnsurePrivateFolder(root_ + L"\\absent\\inner", error), FolderProblem::CannotCreate);
    EXPECT_EQ(error, unsigned(ERROR_PATH_NOT_FOUND));
    // A folder that others may read or change, made by somebody else beforehand.
    const std::wstring text = L"D:P(A;OICI;FA;;;" + UserSid() + L")(A;OICI;FA;;;WD)";
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(text.c_str(), SDDL_REVISION_1, &descriptor,
                                                                     nullptr));
    SECURITY_ATTRIBUTES attributes{sizeof(SECURITY_ATTRIBUTES), descriptor, FALSE};
    // Made directly with the system call so that the folder already exists, open to everyone (WD),
    // when EnsurePrivateFolder meets it. It is removed below because TearDown doesn't know its
    // name.
    ASSERT_TRUE(::CreateDirectoryW((root_ + L"\\open").c_str(), &attributes));
    ::LocalFree(descriptor);
    EXPECT_EQ(EnsurePrivateFolder(root_ + L"\\open", error), FolderProblem::OpenToOthers);
    ::RemoveDirectoryW((root_ + L"\\open").c_str());
    EXPECT_FALSE(UserSid().empty());
    EXPECT_FALSE(LocalAppDataFolder().empty());
}

TEST_F(Win32Test, OwnFileIsReadWhenSmallAndOrdinary)
{
    Write(root_ + L"\\database.conf", "user = ANA\r\npassword = x\r\n");
    OwnFile file = ReadOwnFile(root_ + L"\\database.conf", 64 * 1024);
    EXPECT_EQ(file.status, OwnFile::Status::Read);
    // The bytes come back as written, with both characters of each line end.
    EXPECT_EQ(file.bytes, "user = ANA\r\npassword = x\r\n");

    Write(root_ + L"\\big.conf", std::string(65, 'x'));
    // The limit is inclusive: 65 bytes are too many for a limit of 64 and are read with a limit of
    // 65.
    EXPECT_EQ(ReadOwnFile(root_ + L"\\big.conf", 64).status, OwnFile::Status::TooLarge);
    EXPECT_EQ(ReadOwnFile(root_ + L"\\big.conf", 65).status, OwnFile::Status::Read);
    EXPECT_EQ(ReadOwnFile(root_ + L"\\none.conf", 64).status, OwnFile::Status::Absent);
    EXPECT_EQ(ReadOwnFile(root_, 64).status, OwnFile::Status::NotRegular);
    // NUL is a device name that can be opened like a file, so opening it successfully must not be
    // enough to accept it.
    EXPECT_EQ(ReadOwnFile(L"NUL", 64).status, OwnFile::Status::NotRegular);
}

TEST_F(Win32Test, OwnFileThatOthersMayReadOrChangeIsRefused)
{
    // WD: everyone. FR: read; FA, GA: all. (Wine keeps an access list as Unix mode bits and
    // drops what those cannot hold, such as writing without reading: only what it keeps is
    // tried.)
    for (const wchar_t* more : {L"(A;;FR;;;WD)", L"(A;;FA;;;WD)", L"(A;;GA;;;WD)"}) {
        SCOPED_TRACE(testing::Message() << "access list " << std::string(more, more + std::wcslen(more)));
        Write(root_ + L"\\database.conf", "user = ANA\n", more);
        EXPECT_EQ(ReadOwnFile(root_ + L"\\database.conf", 64).status, OwnFile::Status::OpenToOthers);
    }
    // Others denied, or allowed only to see that it exists: this user's alone.
    for (const wchar_t* more : {L"(D;;FA;;;WD)", L"(A;;0x100080;;;WD)"}) {
        // The denial for everyone covers this user too, but it follows the user's own grant, which
        // has already settled the access by then. The file can therefore still be read.
        Write(root_ + L"\\database.conf", "user = ANA\n", more);
        EXPECT_EQ(ReadOwnFile(root_ + L"\\database.conf", 64).status, OwnFile::Status::Read);
    }
}

TEST_F(Win32Test, HardLinkIsTheSameFileUnderAnotherName)
{
    Write(root_ + L"\\database.conf", "abc");
    ASSERT_EQ(MakeHardLink(root_ + L"\\database.conf", root_ + L"\\link.conf"), 0u);
    EXPECT_EQ(ReadOwnFile(root_ + L"\\link.conf", 64).bytes, "abc");
    // The result is the system's error code, 0 for success. An existing name is reported and not
    // replaced, unlike with RenameReplacing.
    EXPECT_EQ(MakeHardLink(root_ + L"\\database.conf", root_ + L"\\link.conf"), unsigned(ERROR_ALREADY_EXISTS));
    EXPECT_FALSE(ErrorText(ERROR_ALREADY_EXISTS).empty());
}

TEST_F(Win32Test, ReplacingTakesThePlaceOfTheFileThere)
{
    Write(root_ + L"\\database.conf", "new");
    Write(root_ + L"\\big.conf", "old");
    ASSERT_EQ(RenameReplacing(root_ + L"\\database.conf", root_ + L"\\big.conf"), 0u);
    EXPECT_EQ(ReadOwnFile(root_ + L"\\big.conf", 64).bytes, "new");
    EXPECT_EQ(ReadOwnFile(root_ + L"\\database.conf", 64).status, OwnFile::Status::Absent);
}

TEST(Win32Process, RunningProcessHasNotEnded)
{
    // The current process is the one id sure to be running during the test.
    EXPECT_FALSE(ProcessHasEnded(::GetCurrentProcessId()));
}

TEST(Win32Console, StandardOutputIsBinaryAfterPreparing)
{
    PrepareConsole();
    std::fflush(stdout);
    // The mode can be learned only by setting one, since _setmode returns the mode it replaces;
    // the next call puts it back. Flushing first keeps buffered output from being written in the
    // wrong mode.
    const int before = ::_setmode(::_fileno(stdout), _O_TEXT);
    ::_setmode(::_fileno(stdout), before);
    EXPECT_EQ(before, _O_BINARY);
}

// At namespace scope because the handler below captures nothing, and atomic because Windows runs
// console handlers on a thread of their own.
std::atomic<int> notedSignal{0};

TEST(Win32Console, ConsoleEventsAreRequestsToEndAsSignals)
{
    ASSERT_TRUE(OpenConsoleEndRequests([](int signal) { notedSignal = signal; }));
    // A wait that runs out gives 0, which is no signal's number here.
    EXPECT_EQ(WaitForConsoleEndRequest(50), 0) << "no request was made yet";
    const struct {
        unsigned long event;
        int signal;
    } cases[] = {{CTRL_C_EVENT, SIGINT},       {CTRL_BREAK_EVENT, SIGINT},     {CTRL_CLOSE_EVENT, SIGTERM},
                 {CTRL_LOGOFF_EVENT, SIGTERM}, {CTRL_SHUTDOWN_EVENT, SIGTERM}, {77, 0}};
    for (const auto& c : cases) {
        // Cleared so that a signal left by the previous row cannot pass for this one's. For the
        // unknown event 77 it must stay 0.
        notedSignal = 0;
        EXPECT_EQ(NoteConsoleEvent(c.event), c.signal) << c.event;
        EXPECT_EQ(notedSignal.load(), c.signal) << c.event;
        // This also takes the request out, leaving nothing for the next row. Where no signal is
        // expected the wait is short, as it has to run out.
        EXPECT_EQ(WaitForConsoleEndRequest(c.signal != 0 ? 5000 : 50), c.signal) << c.event;
    }
    // Two requests are read in turn, each once.
    NoteConsoleEvent(CTRL_C_EVENT);
    NoteConsoleEvent(CTRL_CLOSE_EVENT);
    // Both requests are already waiting, so these calls return at once, in the order the events
    // came.
    EXPECT_EQ(WaitForConsoleEndRequest(-1), SIGINT);
    EXPECT_EQ(WaitForConsoleEndRequest(-1), SIGTERM);
    EXPECT_EQ(WaitForConsoleEndRequest(50), 0);
}

TEST(Win32Locale, NumbersUseThePointWhileTheGuardLives)
{
    // The name of a locale depends on the C runtime, so two spellings are tried before skipping.
    if (std::setlocale(LC_NUMERIC, "Portuguese_Brazil.1252") == nullptr &&
        std::setlocale(LC_NUMERIC, "pt-BR") == nullptr)
        GTEST_SKIP() << "no Brazilian locale";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", 19.5);
    EXPECT_STREQ(text, "19,5");
    {
        // The guard acts for its block alone: the same number is printed with a comma before it, a
        // point inside and a comma again after it.
        const CNumericLocale point;
        std::snprintf(text, sizeof text, "%.1f", 19.5);
        EXPECT_STREQ(text, "19.5");
    }
    std::snprintf(text, sizeof text, "%.1f", 19.5);
    EXPECT_STREQ(text, "19,5");
    // The locale belongs to the whole process, so it is set back for the tests that run later.
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace
} // namespace tallora::win32
