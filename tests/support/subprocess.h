// Starting the program (or the seamed program) as a child process and
// collecting what it wrote and how it ended.
#pragma once

#include <string>
#include <vector>

namespace benchmk::test_support {

struct ProcessOutcome {
  std::string standard_output;
  std::string standard_error;
  bool exited = false;  // ended by exit with `status` (always, on Windows)
  int status = -1;      // exit status when exited
  int signal = 0;       // ending signal when not exited
};

struct ProcessOptions {
  // Where standard output goes: captured through a pipe unless a path is given
  // (a file or device such as /dev/full) or a descriptor, or closed_pipe is set
  // (a pipe whose reader has gone before the program starts).
  std::string output_path;
  bool closed_pipe = false;
  // The file at output_path is opened for reading only: every write to it fails.
  bool output_read_only = false;
  // When >= 0, standard output is this descriptor of the caller (a socket, say).
  int output_descriptor = -1;
  // When > 0, the most bytes a file may grow to (RLIMIT_FSIZE, as `ulimit -f` sets it).
  long file_size_limit = 0;
  // When > 0, this signal is sent once the child has run for delay_ms and
  // has written something to a captured standard output (its run is under way).
  int send_signal = 0;
  int delay_ms = 0;
  // Signals the program inherits as ignored, as from nohup or a background job.
  std::vector<int> ignored_signals;
  // NAME=value entries added to the environment the program inherits.
  std::vector<std::string> added_environment;
};

// Runs `program` with `arguments` (argv[1] onwards) and waits for its end.
// The programs this build made (ProgramPath(), SeamedPath()) are started
// under TargetEmulator(); any other program is one of the build machine's
// own tools and is started directly. On Windows the tests run beside the
// programs (under wine64 too), which are started directly with
// CreateProcess; the options that only POSIX systems have (a descriptor,
// the file-size limit, signals) are not offered there.
ProcessOutcome RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                          const ProcessOptions& options = {});

// The program as built.
inline std::string ProgramPath() { return BENCHMK_PROGRAM; }

// The program with a test scenario: RunProcess(SeamedPath(), {"scenario", args...}).
inline std::string SeamedPath() { return BENCHMK_SEAMED; }

// The command words ahead of a program built for another machine: the
// emulator and its arguments that the build names (BENCHMK_EMULATOR, the
// words separated by ';'), an emulator named bare found on PATH as ctest
// finds it; none in a native build.
std::vector<std::string> TargetEmulator();

}  // namespace benchmk::test_support
