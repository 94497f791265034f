// The POSIX way: fork and exec, pipes read with poll.
#include "support/subprocess.h"

#ifndef _WIN32

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string_view>

#include "support/program_search.h"

namespace benchmk::test_support {

namespace {

// Makes a single read, so that after poll has reported the descriptor it does not wait for more.
// End of file or an error closes the descriptor and sets the caller's variable to -1, which is how
// the loop in RunProcess learns that this stream is finished; an interrupted read leaves it open
// for the next round.
void ReadAvailable(int& fd, std::string& into) {
  char buffer[4096];
  const ssize_t n = ::read(fd, buffer, sizeof buffer);
  if (n > 0) {
    into.append(buffer, static_cast<std::size_t>(n));
  } else if (n == 0 || errno != EINTR) {
    ::close(fd);
    fd = -1;
  }
}

bool IsBuiltProgram(const std::string& program) {
  return program == ProgramPath() || program == SeamedPath();
}

}  // namespace

std::vector<std::string> TargetEmulator() {
  std::vector<std::string> words;
  const std::string_view list = BENCHMK_EMULATOR;
  // Empty words are dropped: "a;;b" gives "a" and "b", and an empty list gives no words.
  for (std::size_t at = 0; at < list.size();) {
    const std::size_t end = std::min(list.find(';', at), list.size());
    if (end > at) words.emplace_back(list.substr(at, end - at));
    at = end + 1;
  }
  // A toolchain file may name the emulator bare (qemu-aarch64): found on the
  // PATH the tests run with, as ctest finds it for the tests it starts.
  if (!words.empty()) {
    const char* search_path = std::getenv("PATH");
    words.front() = FindProgram(words.front(), search_path != nullptr ? search_path : "");
  }
  return words;
}

// Everything the child needs is prepared before the fork; the child then only redirects its
// output, sets signals and limits, and execs. The parent drains both pipes until they close and
// only then waits for the exit status.
ProcessOutcome RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                          const ProcessOptions& options) {
  ProcessOutcome outcome;
  int out_pipe[2] = {-1, -1};
  int err_pipe[2] = {-1, -1};
  if (::pipe(err_pipe) != 0) return outcome;
  // A closed_pipe run counts as captured too: the pipe is made, but its read end is already gone.
  const bool capture = options.output_path.empty() && options.output_descriptor < 0;
  if (capture && ::pipe(out_pipe) != 0) return outcome;
  if (options.closed_pipe) {
    // The reader is gone before the child exists, so its first write already
    // finds no reader (no race with the child filling the pipe's buffer).
    ::close(out_pipe[0]);
    out_pipe[0] = -1;
  }

  std::vector<std::string> command;
  if (IsBuiltProgram(program)) command = TargetEmulator();
  command.push_back(program);
  command.insert(command.end(), arguments.begin(), arguments.end());
  // These pointers lead into the strings of `command`, which must stay unchanged until execve has
  // used them.
  std::vector<char*> argv;
  argv.reserve(command.size() + 1);
  for (std::string& word : command) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<std::string> added = options.added_environment;
  std::vector<char*> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) environment.push_back(*entry);
  for (std::string& entry : added) environment.push_back(entry.data());
  environment.push_back(nullptr);

  // Put together before the fork, so that the child has no string to build.
  const std::string cannot_start = "cannot start " + command.front() + "\n";
  const pid_t child = ::fork();
  if (child == 0) {
    if (options.output_descriptor >= 0) {
      ::dup2(options.output_descriptor, 1);
    } else if (!options.output_path.empty()) {
      const int fd = options.output_read_only
                         ? ::open(options.output_path.c_str(), O_RDONLY | O_CREAT, 0644)
                         : ::open(options.output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(fd, 1);
      ::close(fd);
    } else {
      ::dup2(out_pipe[1], 1);
      if (out_pipe[0] >= 0) ::close(out_pipe[0]);
      ::close(out_pipe[1]);
    }
    ::dup2(err_pipe[1], 2);
    ::close(err_pipe[0]);
    ::close(err_pipe[1]);
    // The program must not inherit an ignored SIGPIPE from the test runner.
    ::signal(SIGPIPE, SIG_DFL);
    // Comes after the SIGPIPE reset, so that a SIGPIPE listed here stays ignored; ignored signals
    // remain so across execve.
    for (int signal : options.ignored_signals) ::signal(signal, SIG_IGN);
    if (options.file_size_limit > 0) {
      const auto limit = static_cast<rlim_t>(options.file_size_limit);
      const rlimit file_size{limit, limit};
      ::setrlimit(RLIMIT_FSIZE, &file_size);
    }
    ::execve(argv[0], argv.data(), environment.data());
    // Not started: say which program, for the test's message.
    const ssize_t written = ::write(2, cannot_start.data(), cannot_start.size());
    static_cast<void>(written);
    ::_exit(127);
  }

  // The parent has to close its copies of the write ends, or the reads would never meet end of
  // file and the loop below would not finish.
  int out_fd = -1;
  if (capture) {
    ::close(out_pipe[1]);
    out_fd = out_pipe[0];
  }
  ::close(err_pipe[1]);
  int err_fd = err_pipe[0];

  const auto started = std::chrono::steady_clock::now();
  // With no signal asked for, it counts as sent, which keeps both kill calls below from running.
  bool signal_sent = options.send_signal == 0;
  // Both streams are read in the same loop, so the child cannot stall on one full pipe while the
  // parent waits on the other. The 10 ms timeout brings the delay check round even when the child
  // is silent.
  while (out_fd >= 0 || err_fd >= 0) {
    pollfd fds[2];
    int count = 0;
    if (out_fd >= 0) fds[count++] = {out_fd, POLLIN, 0};
    if (err_fd >= 0) fds[count++] = {err_fd, POLLIN, 0};
    ::poll(fds, static_cast<nfds_t>(count), 10);
    for (int i = 0; i < count; ++i) {
      if (fds[i].revents == 0) continue;
      // Entries are packed, so standard error sits at index 0 once standard output is closed; the
      // descriptor, not the index, tells them apart.
      if (fds[i].fd == out_fd)
        ReadAvailable(out_fd, outcome.standard_output);
      else
        ReadAvailable(err_fd, outcome.standard_error);
    }
    if (!signal_sent && !outcome.standard_output.empty() &&
        std::chrono::steady_clock::now() - started >= std::chrono::milliseconds(options.delay_ms)) {
      ::kill(child, options.send_signal);
      signal_sent = true;
    }
  }
  if (!signal_sent) {
    ::kill(child, options.send_signal);
  }

  int wait_status = 0;
  while (::waitpid(child, &wait_status, 0) < 0 && errno == EINTR) {
  }
  // A program that could not be started also arrives here as an exit, with status 127.
  if (WIFEXITED(wait_status)) {
    outcome.exited = true;
    outcome.status = WEXITSTATUS(wait_status);
  } else if (WIFSIGNALED(wait_status)) {
    outcome.signal = WTERMSIG(wait_status);
  }
  return outcome;
}

}  // namespace benchmk::test_support

#endif  // _WIN32
