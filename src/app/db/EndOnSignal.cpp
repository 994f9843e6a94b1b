#include "app/db/EndOnSignal.h"

#include "app/platform/Platform.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace tallora {

namespace {

bool requestsOpen = false;
std::atomic<int> endingSignal{0};
// Taken by whichever ends the process first, the watcher on a signal or the program at
// its normal end, and never given back: the other then leaves the ending to it.
std::mutex endGate;
// True when the watcher ends the process as soon as it reads a signal (the command line).
std::atomic<bool> watcherEndsAtOnce{false};

// The threads inside the Firebird client (DatabaseWork), and whether the ending began
// (set under the mutex; read without it where a thread only looks whether to leave).
std::mutex workMutex;
int workers = 0;
std::atomic<bool> shuttingDown{false};
// Of the workers, those of this thread (works nest: a comparison inside a run).
thread_local int worksOfThisThread = 0;

// Called as a request arrives (on the watcher, or in a signal handler).
void NoteSignal(int signal) { endingSignal = signal; }

// The client's own shutdown reason for a signal (fb_shutrsn_signal in ibase.h).
constexpr int kShutdownForSignal = -5;
// The reason for the program's normal end (fb_shutrsn_app_stopped).
constexpr int kShutdownAppStopped = -3;

// Waits for the process to end, which another thread is doing.
[[noreturn]] void WaitForTheEnd()
{
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}

// Called with the gate held. The program's output stops here (what it printed so far is
// written out; a line it tries to print now waits), so that a connection broken by the
// shutdown is not reported as a failure of the database.
[[noreturn]] void EndNow(int signal)
{
    std::fflush(stdout);
    std::fflush(stderr);
    platform::HoldStandardOutput();
    {
        std::lock_guard lock(workMutex);
        shuttingDown = true;
    }
    // The client's shutdown can itself wait for ever on a lock of the client's (seen when
    // the signal came as a connection was closing): six seconds bound the whole ending.
    std::thread([signal] {
        std::this_thread::sleep_for(std::chrono::seconds(6));
        std::_Exit(128 + signal);
    }).detach();
    // The threads inside the client leave it at their next step (DatabaseWork::LeaveIfEnding:
    // a connection made, a row read, a statement done). The client is shut down when none
    // is left in it: the embedded engine, shut down under a connection being made or a
    // transaction being started, crashes the process. One that stays longer (a statement
    // still running on the database) is cut short by the shutdown: it gets the shutdown's
    // error and leaves. The process ends after that, so that the engine holds none of the
    // locks of its shared files (those of /tmp/firebird are shared by every process of the
    // machine that uses the embedded engine, and a lock held by a process that ended stays
    // held). After six seconds it ends anyway.
    const auto waitForWorkers = [](int milliseconds) {
        for (int waited = 0; waited < milliseconds; waited += 10) {
            {
                std::lock_guard lock(workMutex);
                if (workers == 0)
                    return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
    waitForWorkers(1000);
    platform::ShutDownFirebirdClient(kShutdownForSignal);
    waitForWorkers(5000);
    std::_Exit(128 + signal);
}

} // namespace

int EndingSignal() { return endingSignal; }

DatabaseWork::DatabaseWork()
{
    std::unique_lock lock(workMutex);
    if (shuttingDown) {
        // Nor does a work around this one hold up the end.
        workers -= worksOfThisThread;
        worksOfThisThread = 0;
        lock.unlock();
        WaitForTheEnd();  // in a moment
    }
    ++workers;
    ++worksOfThisThread;
}

DatabaseWork::~DatabaseWork()
{
    std::lock_guard lock(workMutex);
    --workers;
    --worksOfThisThread;
}

void DatabaseWork::LeaveIfEnding()
{
    if (!shuttingDown.load(std::memory_order_relaxed))
        return;
    {
        std::lock_guard lock(workMutex);
        if (!shuttingDown)
            return;
        workers -= worksOfThisThread;
        worksOfThisThread = 0;
    }
    WaitForTheEnd();
}

void FinishProgram()
{
    // A signal is ending the process (on the command line, the watcher ends it as soon as
    // it has read the signal; a library's own handler may have broken a connection before
    // that and let the program run on to here): wait for it.
    if ((endingSignal != 0 && watcherEndsAtOnce) || !endGate.try_lock())
        WaitForTheEnd();
    platform::ShutDownFirebirdClient(kShutdownAppStopped);
}

void CatchEndSignals()
{
    if (!requestsOpen)
        requestsOpen = platform::OpenEndRequests(NoteSignal);
}

void ReclaimEndSignals() { platform::ReclaimEndRequests(); }

void EndOnSignal(std::function<void(int)> askToEnd, int graceMilliseconds)
{
    static std::atomic<bool> started{false};
    CatchEndSignals();
    if (!requestsOpen || started.exchange(true))
        return;
    watcherEndsAtOnce = !askToEnd;

    std::thread([askToEnd = std::move(askToEnd), graceMilliseconds] {
        const int signal = platform::WaitForEndRequest(-1);
        if (signal == 0)
            return;
        if (!askToEnd) {
            if (endGate.try_lock())
                EndNow(signal);
            return;  // the program is ending already
        }
        askToEnd(signal);
        // A second signal, or the grace period over: end here.
        platform::WaitForEndRequest(graceMilliseconds);
        if (endGate.try_lock())
            EndNow(signal);
    }).detach();
}

} // namespace tallora
