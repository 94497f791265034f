// The console behind WriteConsoleLine: set up with the first line, then kept.
#pragma once

#include <cstddef>
#include <span>

#include "console/output/console_output.h"

namespace benchmk::console {

class ConsoleWriter {
 public:
  // The size of the working block obtained at set-up.
  static constexpr std::size_t kWorkingBlockSize = 46;

  // Writes one line. `caller` is the return point in the code that asked for
  // the line; a run-time error of the set-up is reported at that call.
  void WriteLine(std::span<const ConsoleItem> items, const void* caller);

 private:
  void SetUp(const void* caller);
  void Write(const char* bytes, std::size_t count);

  bool set_up_ = false;
  // On a terminal with deferred wrap a line that fills whole rows is followed
  // by a line break of its own, the skipped row; 0 for a plain byte stream, a
  // terminal of unknown width or one that wraps at the last column itself.
  int terminal_columns_ = 0;
  // Holds the characters of a number item while it is written.
  char* working_block_ = nullptr;
};

}  // namespace benchmk::console
