// The command line as the start reads and keeps it. Nothing in the run looks
// at it: arguments have no effect on a run.
#pragma once

#include <cstddef>
#include <cstdint>

namespace benchmk::console {

struct CommandLine {
  // Bit n set by the letter 'A' + n (either case) after a leading "/".
  std::uint32_t switches = 0;
  // The argument text that follows the switches and the spaces after them:
  // argument `rest_argument` from character `rest_offset` on, then the later
  // arguments, each after one space. rest_argument == argc when it is empty.
  int rest_argument = 0;
  std::size_t rest_offset = 0;
};

// Reads the arguments after the program name (argv[1] onwards) as one text,
// the arguments joined by single spaces: when the text begins with "/", the
// letters that follow set switches up to the first character that is not a
// letter; spaces are then skipped and the rest is the argument text.
CommandLine ReadCommandLine(int argc, char** argv);

}  // namespace benchmk::console
