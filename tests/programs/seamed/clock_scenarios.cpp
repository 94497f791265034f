// Runs whose clock is fixed, so that their output is always the same.
#include <time.h>

#include "common_seams.h"
#include "scenario.h"

namespace benchmk::seamed {
namespace {

using platform::Current;

Registration fixed_clock("fixed-clock", [] { Current().read_clock = FixedClock; });

// Every reading takes 20 ms: the run is reliably still going when a signal
// is sent to it a little after its start.
Registration slow_clock("slow-clock", [] {
  Current().read_clock = [] {
    const timespec pause{0, 20'000'000};
    ::nanosleep(&pause, nullptr);
    return FixedClock();
  };
});

}  // namespace
}  // namespace benchmk::seamed
