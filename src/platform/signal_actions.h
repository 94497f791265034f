// The signal actions of a run: POSIX signals, or on Windows, which has none,
// console control events. Plain calls, defined by the system the build chose
// (posix/signal_actions.cpp, windows/console_events.cpp): no test answers
// them in the system's stead; the tests send real signals and events.
#pragma once

namespace benchmk::platform {

// A routine the system calls with the number of the signal that ends the process.
using SignalRoutine = void (*)(int signal);

// Makes a write fail with an error instead of ending the process: to a pipe
// whose reader has gone (EPIPE), or past the file-size limit (EFBIG). Keeps
// the actions it replaces.
void IgnoreWriteSignals();

// Has `routine` called when the process is ended from outside (SIGINT,
// SIGTERM, SIGHUP); a signal that the starting process set to be ignored
// stays ignored. Keeps the actions it replaces. On Windows: a console control
// event (Ctrl-C, Ctrl-Break, the console closed, log-off, shut-down), whose
// number `routine` gets, on a thread the system starts.
void CatchTerminationSignals(SignalRoutine routine);

// Puts back every signal action kept by the two calls above. Async-signal-safe.
void PutBackSignalActions();

// Ends the process by `signal` with its default action, so that the caller
// sees the status the system gives (on Windows STATUS_CONTROL_C_EXIT, as the
// system's own handler of console events gives). Async-signal-safe.
[[noreturn]] void EndBySignal(int signal);

}  // namespace benchmk::platform
