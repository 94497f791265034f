// Runs ended from outside on Windows, by a console control event. The
// console host delivers an event by starting a thread in the process at the
// system's control routine, which calls the handlers the program added and
// then, unless one of them handled the event, ends the process. These
// scenarios start that thread themselves once the run is under way, with the
// event of their name: the same path without a console window to press
// Ctrl-C in (wine64 runs the tests without one).
#ifdef _WIN32

#include <windows.h>

#include <chrono>
#include <thread>

#include "common_seams.h"
#include "scenario.h"

namespace benchmk::seamed {
namespace {

using platform::Current;

DWORD event_to_send = CTRL_C_EVENT;
int clock_reads = 0;

// Every reading takes 20 ms, as in the slow-clock scenario; the third, in
// test 2, has the event delivered.
platform::ClockReading ClockThatSendsTheEvent() {
  if (++clock_reads == 3) {
    const auto routine = reinterpret_cast<LPTHREAD_START_ROUTINE>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleA("kernelbase.dll"), "CtrlRoutine")));
    if (routine != nullptr) {
      const HANDLE thread = ::CreateThread(
          nullptr, 0, routine, reinterpret_cast<void*>(ULONG_PTR{event_to_send}), 0, nullptr);
      if (thread != nullptr) ::CloseHandle(thread);
    }
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return FixedClock();
}

void SendDuringTheRun(DWORD event) {
  event_to_send = event;
  Current().read_clock = ClockThatSendsTheEvent;
}

Registration ctrl_c("ctrl-c-event", [] { SendDuringTheRun(CTRL_C_EVENT); });
Registration ctrl_break("ctrl-break-event", [] { SendDuringTheRun(CTRL_BREAK_EVENT); });
Registration close("close-event", [] { SendDuringTheRun(CTRL_CLOSE_EVENT); });

// Started with Ctrl-C ignored, as a process started by one that ignores it is.
Registration ctrl_c_ignored("ctrl-c-event-ignored", [] {
  ::SetConsoleCtrlHandler(nullptr, TRUE);
  SendDuringTheRun(CTRL_C_EVENT);
});

}  // namespace
}  // namespace benchmk::seamed

#endif  // _WIN32
