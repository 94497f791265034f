// Where the stack area of the process ends, as the strings that a POSIX
// system places above the first frame show it, and the stack limit that
// follows from it. Functions of addresses alone, so that a test can hand them
// strings laid out as it pleases, wherever the program runs.
//
// Contract: the stack area holds the entry frame and is at most `area_size`
// bytes long, so its top lies at most `area_size` bytes above the entry
// frame. A string whose end lies further up is not on this stack (a caller
// built its own argument vector, the environment was changed before the
// start, another mapping happens to lie there) and says nothing of its top.
#pragma once

#include <cstdint>

namespace benchmk::platform {

// What marks the top of the stack area in the build's RecordStackLimit.
enum class StackTopMark {
  kProgramFileName,    // the end of the file name the auxiliary vector points to (getauxval)
  kHighestString,      // the end of the highest argument or environment string: POSIX alone
  kThreadStackBounds,  // the end of the thread's stack area as the system gives it (Windows)
};

// The mark that RecordStackLimit of this build uses. Defined in the system's
// stack_limit.cpp, beside the code that reads the mark, so that it says what
// was compiled, not what was asked for.
StackTopMark StackTopMarkInUse();

// The top of the stack area as far as `top` and the strings show it: the
// highest end (one past the terminating zero) of the strings that end above
// `top` and above `entry_frame` but at most `area_size` bytes above it, or
// `top` itself when none does. `strings` is a list ended by a null pointer, as argv and
// environ are; nullptr is an empty list. Only where the strings lie and end
// is used, never what they say.
std::uintptr_t TopRaisedToStrings(std::uintptr_t top, std::uintptr_t entry_frame,
                                  std::uintptr_t area_size, const char* const* strings);

// The lowest address of an area of `area_size` bytes whose top is `top`
// rounded up to a whole page (`page` 0: not rounded); 0 when the area would
// reach below address 0.
std::uintptr_t StackLimitBelow(std::uintptr_t top, std::uintptr_t area_size, std::uintptr_t page);

}  // namespace benchmk::platform
