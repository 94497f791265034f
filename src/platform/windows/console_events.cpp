// The entries of the platform table that concern signals on POSIX systems,
// on Windows: a console program is ended from outside by a console control
// event (Ctrl-C, Ctrl-Break, the console window closed, log-off, shut-down),
// whose handler the system runs on a thread of its own. A write to a pipe
// whose reader has gone, or to a full disk, fails without ending the process.
#include <windows.h>

#include <atomic>

#include "platform/signal_actions.h"

namespace benchmk::platform {

namespace {

constinit std::atomic<SignalRoutine> termination_routine{nullptr};
constinit std::atomic<bool> handler_added{false};

BOOL WINAPI OnConsoleEvent(DWORD event) {
  const SignalRoutine routine = termination_routine.load();
  if (routine == nullptr) return FALSE;
  routine(static_cast<int>(event));
  return FALSE;  // only a routine of a test gets here: the system's own handler ends the process
}

}  // namespace

// Failed writes never end a Windows process: nothing to do.
void IgnoreWriteSignals() {}

void CatchTerminationSignals(SignalRoutine routine) {
  // A process started with Ctrl-C ignored keeps ignoring it: the system does
  // not call the handlers for it then.
  termination_routine = routine;
  handler_added = ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE) != 0;
}

void PutBackSignalActions() {
  if (handler_added.exchange(false)) ::SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
}

void EndBySignal(int /*event*/) {
  // As the system's own handler ends a console program for every event.
  ::ExitProcess(STATUS_CONTROL_C_EXIT);
}

}  // namespace benchmk::platform
