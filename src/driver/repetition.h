// The loop that repeats an operation N times.
#pragma once

#include <cstdint>

namespace benchmk::driver {

// An operation or reference operation of a test: no arguments, no result; it
// works on the program-wide fields.
using Operation = void (*)();

// Runs `body` exactly `count` times (not at all for a count of 0 or less).
// The operation loop and the reference loop of every test go through this one
// function, so their loop control is the same machine code and cancels out of
// the net time. The counter is a 32-bit signed value of its own per call,
// decremented and tested on every pass, and the body is always an indirect call.
void Repeat(std::int32_t count, Operation body);

}  // namespace benchmk::driver
