// Each round of the nets in a process of its own.
//
// Some tests settle, for the whole life of a process, into one of two
// speeds: test 13 at about 2.75 or 3.0 ns, test 09 at 0.00 or 0.2 ns, with
// the same code at the same addresses (address randomisation off). What
// decides it is fixed when the process first writes its pages, so no number
// of rounds inside one process sees the other speed, and one run's interval
// held the median of thirty runs in only 63 and 73 % of them. A child
// process writes its pages anew (each page the parent had is copied when
// first written), so a round taken in a child of its own meets the speeds as
// another run would: the process is the unit of the figure, not the round
// inside it.
//
// The child runs the round, hands its estimates back through a pipe and
// ends without running anything else of the parent's (no exit handlers, no
// buffered output a second time).
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "net_estimate.h"

namespace benchmk::companion {

// The estimates of `round` (exactly `count` of them), taken in a child
// process. When the system cannot start one, the round is taken in this
// process, which standard error says once. When the child ends otherwise
// than with its estimates (a self-check of the program ended it, with the
// program's line and status; a signal), this process ends with the child's
// status (128 + the signal's number for a signal), and standard error
// names a signal.
std::vector<RoundEstimate> InProcessOfItsOwn(
    const std::function<std::vector<RoundEstimate>()>& round, std::size_t count);

}  // namespace benchmk::companion
