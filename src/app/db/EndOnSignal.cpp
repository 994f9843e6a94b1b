#include "app/db/EndOnSignal.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <dlfcn.h>
#include <mutex>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace tallora {

namespace {

int signalPipe[2] = {-1, -1};
std::atomic<int> endingSignal{0};
// Taken by whichever ends the process first, the watcher on a signal or the program at
// its normal end, and never given back: the other then leaves the ending to it.
std::mutex endGate;
// True when the watcher ends the process as soon as it reads a signal (the command line).
std::atomic<bool> watcherEndsAtOnce{false};

// The threads inside the Firebird client (DatabaseWork), and whether its shutdown began.
std::mutex workMutex;
int workers = 0;
bool shuttingDown = false;

extern "C" void WriteSignal(int signal)
{
    const int saved = errno;
    endingSignal = signal;
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

// The client's own shutdown reason for a signal (fb_shutrsn_signal in ibase.h).
constexpr int kShutdownForSignal = -5;
// The reason for the program's normal end (fb_shutrsn_app_stopped).
constexpr int kShutdownAppStopped = -3;

void ShutDown(int reason)
{
    // The client is loaded by the SQL driver only when a comparison connects.
    void* client = ::dlopen("libfbclient.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (client == nullptr)
        return;
    using Shutdown = int (*)(unsigned int, int);
    if (auto shutdown = reinterpret_cast<Shutdown>(::dlsym(client, "fb_shutdown")))
        shutdown(5000, reason);
    ::dlclose(client);
}

// Called with the gate held. The program's output stops here (what it printed so far is
// written out; a line it tries to print now waits), so that a connection broken by the
// shutdown is not reported as a failure of the database.
[[noreturn]] void EndNow(int signal)
{
    std::fflush(stdout);
    std::fflush(stderr);
    ::flockfile(stdout);
    ::flockfile(stderr);
    {
        std::lock_guard lock(workMutex);
        shuttingDown = true;
    }
    // The client's shutdown can itself wait for ever on a lock of the client's (seen when
    // the signal came as a connection was closing): six seconds bound the whole ending.
    std::thread([signal] {
        std::this_thread::sleep_for(std::chrono::seconds(6));
        ::_exit(128 + signal);
    }).detach();
    ShutDown(kShutdownForSignal);
    // A thread inside the client (a statement that runs, a connection being made) gets the
    // shutdown's error and leaves it; the process ends after that, so that the engine
    // holds none of the locks of its shared files (those of /tmp/firebird are shared by
    // every process of the machine that uses the embedded engine, and a lock held by a
    // process that ended stays held). After six seconds it ends anyway.
    for (int waited = 0; waited < 600; ++waited) {
        {
            std::lock_guard lock(workMutex);
            if (workers == 0)
                break;
        }
        ::usleep(10000);
    }
    ::_exit(128 + signal);
}

void InstallHandlers()
{
    struct sigaction action = {};
    action.sa_handler = WriteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT})
        ::sigaction(signal, &action, nullptr);
}

} // namespace

int EndingSignal() { return endingSignal; }

DatabaseWork::DatabaseWork()
{
    std::unique_lock lock(workMutex);
    if (shuttingDown) {
        lock.unlock();
        for (;;)  // the process ends in a moment
            ::pause();
    }
    ++workers;
}

DatabaseWork::~DatabaseWork()
{
    std::lock_guard lock(workMutex);
    --workers;
}

void FinishProgram()
{
    // A signal is ending the process (on the command line, the watcher ends it as soon as
    // it has read the signal; a library's own handler may have broken a connection before
    // that and let the program run on to here): wait for it.
    if ((endingSignal != 0 && watcherEndsAtOnce) || !endGate.try_lock()) {
        for (;;)
            ::pause();
    }
    ShutDown(kShutdownAppStopped);
}

void CatchEndSignals()
{
    if (signalPipe[0] >= 0 || ::pipe2(signalPipe, O_CLOEXEC) != 0)
        return;
    InstallHandlers();
}

void ReclaimEndSignals()
{
    if (signalPipe[0] >= 0)
        InstallHandlers();
}

void EndOnSignal(std::function<void(int)> askToEnd, int graceMilliseconds)
{
    static std::atomic<bool> started{false};
    CatchEndSignals();
    if (signalPipe[0] < 0 || started.exchange(true))
        return;
    watcherEndsAtOnce = !askToEnd;

    std::thread([askToEnd = std::move(askToEnd), graceMilliseconds] {
        unsigned char byte = 0;
        ssize_t got;
        do
            got = ::read(signalPipe[0], &byte, 1);
        while (got < 0 && errno == EINTR);
        if (got != 1)
            return;
        const int signal = byte;
        if (!askToEnd) {
            if (endGate.try_lock())
                EndNow(signal);
            return;  // the program is ending already
        }
        askToEnd(signal);
        // A second signal, or the grace period over: end here.
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(signalPipe[0], &readable);
        timeval wait{graceMilliseconds / 1000, (graceMilliseconds % 1000) * 1000};
        while (::select(signalPipe[0] + 1, &readable, nullptr, nullptr, &wait) < 0 && errno == EINTR) {
        }
        if (endGate.try_lock())
            EndNow(signal);
    }).detach();
}

} // namespace tallora
