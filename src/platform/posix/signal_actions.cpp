#include "platform/signal_actions.h"

#include <signal.h>

#include <unistd.h>

#include <array>

namespace benchmk::platform {

namespace {

// The signals by which the system or the user ends a process from outside.
constexpr std::array kTerminationSignals{SIGINT, SIGTERM, SIGHUP};

struct KeptAction {
  int signal;
  struct sigaction previous;
  bool kept;
};

// The signals a failed write would end the process by: a pipe whose reader
// has gone, a file past the file-size limit.
constexpr std::array kWriteSignals{SIGPIPE, SIGXFSZ};

// The write signals first, then the termination signals.
constinit std::array<KeptAction, kWriteSignals.size() + kTerminationSignals.size()> kept_actions{};

void Replace(KeptAction& slot, int signal, const struct sigaction& action) {
  slot.signal = signal;
  slot.kept = ::sigaction(signal, &action, &slot.previous) == 0;
}

}  // namespace

void IgnoreWriteSignals() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  ::sigemptyset(&ignore.sa_mask);
  for (std::size_t i = 0; i < kWriteSignals.size(); ++i) {
    Replace(kept_actions[i], kWriteSignals[i], ignore);
  }
}

void CatchTerminationSignals(SignalRoutine routine) {
  struct sigaction catching {};
  catching.sa_handler = routine;
  // One termination at a time: the others wait while the routine runs.
  ::sigemptyset(&catching.sa_mask);
  for (int signal : kTerminationSignals) ::sigaddset(&catching.sa_mask, signal);
  for (std::size_t i = 0; i < kTerminationSignals.size(); ++i) {
    const int signal = kTerminationSignals[i];
    struct sigaction inherited {};
    // A signal the starting process ignores (nohup, a background job) stays
    // ignored: the run is not to be ended by it.
    if (::sigaction(signal, nullptr, &inherited) != 0 || inherited.sa_handler == SIG_IGN) {
      continue;
    }
    Replace(kept_actions[kWriteSignals.size() + i], signal, catching);
  }
}

void PutBackSignalActions() {
  for (KeptAction& slot : kept_actions) {
    if (slot.kept) ::sigaction(slot.signal, &slot.previous, nullptr);
    slot.kept = false;
  }
}

void EndBySignal(int signal) {
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  ::sigemptyset(&standard.sa_mask);
  ::sigaction(signal, &standard, nullptr);
  sigset_t only{};
  ::sigemptyset(&only);
  ::sigaddset(&only, signal);
  // Called from the routine, the signal is blocked; let it through now.
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signal);
  // A signal whose default action does not end the process: end it anyway.
  ::_exit(128 + signal);
}

}  // namespace benchmk::platform
