#pragma once
// Ending the program when the system asks (SIGTERM, SIGINT) and at its normal end, so that
// the Firebird client never outlives the program's own shutdown.
//
// The Firebird client keeps threads of its own and shuts them down from exit(); a
// signal that arrives while a comparison is connected must neither be swallowed by the
// client's handlers nor end the process while those threads run. So the program takes
// both signals itself: they stay pending (on POSIX every thread blocks them) until a
// watcher thread takes them and asks the program to end (the window closes, which stops a run at
// its next file). When the program has not ended within a grace period (a comparison
// waiting on the database, the command line in the middle of its work), the watcher
// closes every Firebird connection, shuts the client down and ends the process itself
// with status 128 + the signal's number.
#include <functional>

namespace tallora {

// Opens the channel of the requests: from here on a signal is kept until the watcher
// reads it. The program calls it first thing, before it starts any thread (on POSIX the
// threads started afterwards inherit the blocking of both signals), so that no signal
// finds the default action.
void CatchEndSignals();

// Puts the program's handlers back after a library has put its own (the Firebird client
// does at its first connection); does nothing when CatchEndSignals was not called.
void ReclaimEndSignals();

// Starts the watcher (opening the channel if CatchEndSignals was not called). `askToEnd` runs on the watcher thread:
// it must only post a request to the program's own thread (a queued call); when empty
// the watcher ends the process at once. Call before any database connection is made.
void EndOnSignal(std::function<void(int signal)> askToEnd, int graceMilliseconds = 3000);

// The signal that asked the program to end, or 0.
int EndingSignal();

// Marks, for its lifetime, work of this thread inside the Firebird client (connecting, the
// statements, disconnecting). A signal that ends the process meanwhile shuts the client
// down once that work has left the client at one of its steps (LeaveIfEnding), or after a
// second, and ends the process once it has left (at most six seconds later): an embedded
// engine ended while it holds a lock of its shared files leaves that lock held for every
// other process of the machine. Work that would begin after the ending has begun waits
// for the end instead.
class DatabaseWork {
public:
    DatabaseWork();
    ~DatabaseWork();
    // Between two calls of a work into the client (after a connection is made, a row read,
    // a call failed): when the ending has begun, the thread's works leave the client for
    // good and it waits for the end, which it no longer holds up; a failure then is the
    // shutdown's, and another call would run into an engine being taken apart. Returns at
    // once otherwise.
    static void LeaveIfEnding();
    DatabaseWork(const DatabaseWork&) = delete;
    DatabaseWork& operator=(const DatabaseWork&) = delete;
};

// The program's normal end: closes every Firebird connection of the process and stops
// the client's threads (nothing when the client was never loaded), so that exit() finds
// none running. When a signal is ending the process already, it waits for that instead
// and never returns. The program calls it last, before it returns from main.
void FinishProgram();

} // namespace tallora
