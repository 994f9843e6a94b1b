// The platform on Linux and the other POSIX systems.
#include "app/platform/Platform.h"

#include "util/Excecoes.h"
#include "util/Texto.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <locale.h>
#include <poll.h>
#include <pthread.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tallora::platform {

namespace {

// Takes the error number as an argument, so the caller hands over errno at the point of failure.
// strerror answers in the locale's encoding, hence fromLocal8Bit.
QString SystemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// `problem` is a fragment that completes the Portuguese sentence after the folder's name, such as
// "não é uma pasta". Both values go into one arg() call, so a "%2" inside the path is not taken
// for a placeholder. It does not return, so the checks that call it need no else branch.
[[noreturn]] void RefuseFolder(const QString& path, const QString& problem)
{
    throw Exception(QStringLiteral("A pasta particular \"%1\" do banco de dados %2; ela não será usada.")
                        .arg(QDir::toNativeSeparators(path), problem)
                        .toStdString());
}

// On refusal the reason is already written into `result`, so the caller only has to return it. On
// success `result` is left untouched. A size equal to maxBytes still passes.
bool IsSmallRegularFile(const struct stat& status, qint64 maxBytes, OwnFile& result)
{
    if (!S_ISREG(status.st_mode)) {
        result.status = OwnFile::Status::NotRegular;
        return false;
    }
    if (status.st_size > maxBytes) {
        result.status = OwnFile::Status::TooLarge;
        return false;
    }
    return true;
}

} // namespace

std::filesystem::path FileSystemPath(const QString& name)
{
    return std::filesystem::path(QFile::encodeName(name).toStdString());
}

QString PathText(const std::filesystem::path& path)
{
    return QString::fromStdString(Utf8DeNomeDeArquivo(path.native()));
}

// The effective user id, the same id that EnsurePrivateFolder demands as the folder's owner.
QString UserTag() { return QString::number(::geteuid()); }

QString UserDataFolder() { return QString(); }

bool ProcessHasEnded(qint64 pid)
{
    // Signal 0 delivers nothing and only asks whether the process exists. Only ESRCH proves that
    // it has ended; EPERM means that it runs under another user. The pid must be above zero
    // because kill() takes 0 and negative numbers as process groups.
    return pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

void EnsurePrivateFolder(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // Creation is tried first and EEXIST is accepted, so two processes starting together can both
    // pass here. Mode 0700 applies only to a folder made now; one that was already there is judged
    // by the checks below.
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        RefuseFolder(path, QStringLiteral("não pode ser criada (%1)").arg(SystemError(errno)));
    struct stat status {};
    // lstat does not follow a symbolic link, so a link in the folder's place fails the S_ISDIR
    // test even if it leads to a folder.
    if (::lstat(name.constData(), &status) != 0)
        RefuseFolder(path, QStringLiteral("não pode ser lida (%1)").arg(SystemError(errno)));
    if (!S_ISDIR(status.st_mode))
        RefuseFolder(path, QStringLiteral("não é uma pasta"));
    if (status.st_uid != ::geteuid())
        RefuseFolder(path, QStringLiteral("pertence a outro usuário (uid %1)").arg(status.st_uid));
    // Only write access for group and others is refused: 0755 passes, 0775 does not.
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        RefuseFolder(path, QStringLiteral("pode ser alterada por outros usuários"));
}

// The returned text is the error, so an empty optional means success. link() fails if `link`
// already exists, unlike RenameReplacing, which takes over the target name.
std::optional<QString> MakeHardLink(const QString& existing, const QString& link)
{
    if (::link(QFile::encodeName(existing).constData(), QFile::encodeName(link).constData()) == 0)
        return std::nullopt;
    return SystemError(errno);
}

FolderUse UseOfFolder(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::stat(name.constData(), &status) != 0)
        return FolderUse::Absent;
    // On a folder, X_OK is the right to reach the entries inside it, so all three rights are
    // needed to work there.
    return ::access(name.constData(), R_OK | W_OK | X_OK) == 0 ? FolderUse::Usable : FolderUse::Refused;
}

bool CanWrite(const QString& path) { return ::access(QFile::encodeName(path).constData(), W_OK) == 0; }

// Checks the name, opens it, then repeats the checks on the open descriptor before reading a byte.
// Each refusal sets a status; a system failure leaves the initial status and fills `error`
// instead.
OwnFile ReadOwnFile(const QString& path, qint64 maxBytes)
{
    OwnFile result;
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    // This first look keeps a FIFO or a device from being opened at all. Only ENOENT counts as
    // absent; a folder on the way that may not be searched, for example, is reported as an error.
    if (::stat(name.constData(), &status) != 0) {
        if (errno == ENOENT)
            result.status = OwnFile::Status::Absent;
        else
            result.error = SystemError(errno);
        return result;
    }
    if (!IsSmallRegularFile(status, maxBytes, result))
        return result;

    // Non-blocking, so a FIFO swapped in after the check cannot hang the open either.
    const int descriptor = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        result.error = SystemError(errno);
        return result;
    }
    QFile file;
    // AutoCloseHandle passes the descriptor to `file`, which closes it on every later return. If
    // open() fails there is no such handover, so the descriptor is closed by hand.
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        result.error = file.errorString();
        return result;
    }
    // The name may have come to mean another file since the stat above. These answers concern the
    // file that is really open, so type, size and mode are judged from them.
    if (::fstat(file.handle(), &status) != 0) {
        result.error = SystemError(errno);
        return result;
    }
    if (!IsSmallRegularFile(status, maxBytes, result))
        return result;
    // Any right for group or others is enough to refuse: 0600 passes, 0640 does not.
    // MakeOwnFileHint gives the command that puts this right.
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        result.status = OwnFile::Status::OpenToOthers;
        return result;
    }
    // One byte beyond the limit is asked for so that growth shows. With maxBytes 100, a file that
    // has grown to 150 yields 101 bytes and is refused below, instead of passing as a cut-off 100.
    result.bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        result.bytes.clear();
        result.error = file.errorString();
        return result;
    }
    if (result.bytes.size() > maxBytes) {  // grew after the check
        result.bytes.clear();
        result.status = OwnFile::Status::TooLarge;
        return result;
    }
    result.status = OwnFile::Status::Read;
    return result;
}

QString MakeOwnFileHint(const QString& quotedPath) { return QStringLiteral("chmod 600 ") + quotedPath; }

// Returns the new file's name, or nothing with the cause in `error`. The file is left in place,
// empty and closed. With a umask of 022 its mode becomes 0666 & ~022 = 0644.
std::optional<QString> CreateUniqueFile(const QString& folder, const QString& prefix, QString& error)
{
    QByteArray name = QFile::encodeName(QDir(folder).filePath(prefix + QStringLiteral("XXXXXX")));
    // mkstemp replaces the six X's inside `name` itself and creates the file in the same step, so
    // `name` must be a writable buffer and holds the final name afterwards.
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        error = SystemError(errno);
        return std::nullopt;
    }
    // The mode a file created by the user's programs gets (mkstemp leaves it private).
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);
    return QFile::decodeName(name);
}

QByteArray LibraryFileName(const QString& path) { return QFile::encodeName(path); }

// As in MakeHardLink, the returned text is the error. rename() puts the new file in place in one
// step, but both names must lie on the same file system.
std::optional<QString> RenameReplacing(const QString& from, const QString& to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return std::nullopt;
    return SystemError(errno);
}

// `c` is the locale made here and freed by the destructor; `before` is what the thread used until
// then and is only put back.
struct PointForNumbers::State {
    locale_t c = nullptr;
    locale_t before = nullptr;
};

PointForNumbers::PointForNumbers() : state_(std::make_unique<State>())
{
    // The copy of the global locale supplies every category except LC_NUMERIC, so only number
    // formatting changes. newlocale takes over that copy when it succeeds.
    state_->c = ::newlocale(LC_NUMERIC_MASK, "C", ::duplocale(LC_GLOBAL_LOCALE));
    // uselocale acts on the calling thread alone, so the object must be destroyed on the thread
    // that made it.
    state_->before = state_->c != nullptr ? ::uselocale(state_->c) : nullptr;
}

PointForNumbers::~PointForNumbers()
{
    // The thread must leave the locale before it is freed. If none could be made, nothing was
    // switched and there is nothing to undo.
    if (state_->c != nullptr) {
        ::uselocale(state_->before);
        ::freelocale(state_->c);
    }
}

bool IsTerminal(std::FILE* stream) { return ::isatty(::fileno(stream)) == 1; }

bool HasDisplay()
{
    // Only the presence of a variable counts, not its value. QT_QPA_PLATFORM is enough by itself
    // because Qt can be told to use a platform that needs no display server.
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr ||
           std::getenv("QT_QPA_PLATFORM") != nullptr;
}

void PrepareConsole() {}

// The requests to end. Every thread blocks SIGTERM and SIGINT: the mask is set first thing
// in main and every thread inherits it, so a signal stays pending until the watcher takes
// it from a signalfd. No handler runs for it then, so a library's handler never sees one:
// the Firebird client puts its own on both at its first connection, and the shutdown it
// starts from there crashes the embedded engine under a connection being made. A thread
// that unblocks them (none of ours) meets the program's handler, which writes the
// signal's number to a pipe that the watcher reads too (a handler can do little else
// safely).
namespace {
int endPipe[2] = {-1, -1};
int endSignals = -1;
void (*endNoted)(int) = nullptr;

sigset_t EndSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

extern "C" void WriteEndRequest(int signal)
{
    // The handler can interrupt code that is about to look at errno, so the value is put back at
    // the end. `endNoted` runs inside the handler too and is bound by the same limits.
    const int saved = errno;
    if (endNoted != nullptr)
        endNoted(signal);
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(endPipe[1], &byte, 1);
    errno = saved;
}

void InstallEndHandlers()
{
    struct sigaction action = {};
    action.sa_handler = WriteEndRequest;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets most interrupted calls carry on by themselves. select() is not among them,
    // so WaitForEndRequest repeats it on EINTR.
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT})
        ::sigaction(signal, &action, nullptr);
}
} // namespace

bool OpenEndRequests(void (*noted)(int signal))
{
    if (endPipe[0] >= 0)
        return true;
    const sigset_t set = EndSignals();
    if (::pipe2(endPipe, O_CLOEXEC) != 0)
        return false;
    if (::pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0 ||
        (endSignals = ::signalfd(-1, &set, SFD_CLOEXEC)) < 0) {
        ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
        ::close(endPipe[0]);
        ::close(endPipe[1]);
        endPipe[0] = endPipe[1] = -1;
        return false;
    }
    endNoted = noted;
    InstallEndHandlers();
    return true;
}

// Puts the handlers back after other code has set its own for these signals. The pipe stays, so
// requests already written to it are not lost.
void ReclaimEndRequests()
{
    if (endPipe[0] >= 0)
        InstallEndHandlers();
}

int WaitForEndRequest(int milliseconds)
{
    if (endPipe[0] < 0)
        return 0;
    pollfd ready[2] = {{endSignals, POLLIN, 0}, {endPipe[0], POLLIN, 0}};
    int count;
    while ((count = ::poll(ready, 2, milliseconds < 0 ? -1 : milliseconds)) < 0 && errno == EINTR) {
    }
    if (count <= 0)
        return 0;
    if (ready[0].revents & POLLIN) {
        signalfd_siginfo taken{};
        ssize_t got;
        do
            got = ::read(endSignals, &taken, sizeof taken);
        while (got < 0 && errno == EINTR);
        if (got != ssize_t(sizeof taken))
            return 0;
        const int signal = int(taken.ssi_signo);
        if (endNoted != nullptr)
            endNoted(signal);
        return signal;
    }
    unsigned char byte = 0;
    ssize_t got;
    do
        got = ::read(endPipe[0], &byte, 1);
    while (got < 0 && errno == EINTR);
    return got == 1 ? byte : 0;
}

namespace {

// The embedded engine is a plugin that the client unloads as it shuts down. A thread of
// the engine (the one that ends a connection cut by another, say) may still be returning
// into the plugin's code then, and the process would die of it after its work was done.
// Each loaded engine plugin is kept mapped until the process ends.
int KeepEnginePluginLoaded(dl_phdr_info* info, std::size_t, void*)
{
    // The name must begin with "libEngine" after its last slash, so "/x/plugins/libEngine13.so"
    // matches. RTLD_NOLOAD keeps dlopen from loading anything new, and RTLD_NODELETE marks the
    // copy already there. Returning 0 lets dl_iterate_phdr go on to the next library.
    const char* path = info->dlpi_name;
    const char* slash = path != nullptr ? std::strrchr(path, '/') : nullptr;
    if (slash != nullptr && std::strncmp(slash + 1, "libEngine", 9) == 0)
        ::dlopen(path, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

} // namespace

void ShutDownFirebirdClient(int reason)
{
    // The client is loaded by the SQL driver only when a comparison connects.
    void* client = ::dlopen("libfbclient.so.2", RTLD_NOW | RTLD_NOLOAD);
    // RTLD_NOLOAD gives null if the client was never loaded, and then there is nothing to end.
    // Otherwise it adds a reference, which dlclose drops at the end. The plugins are pinned before
    // the shutdown, since that is when they may be unloaded.
    if (client == nullptr)
        return;
    ::dl_iterate_phdr(KeepEnginePluginLoaded, nullptr);
    using Shutdown = int (*)(unsigned int, int);
    // Looked up by name, so the program needs no link to the client library. The shutdown may take
    // up to 5000 ms.
    if (auto shutdown = reinterpret_cast<Shutdown>(::dlsym(client, "fb_shutdown")))
        shutdown(5000, reason);
    ::dlclose(client);
}

// The locks are not released here: another thread that prints through these streams afterwards
// waits, while the calling thread can still write.
void HoldStandardOutput()
{
    ::flockfile(stdout);
    ::flockfile(stderr);
}

} // namespace tallora::platform
