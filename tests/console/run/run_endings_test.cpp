// Every way a whole run can end, seen from outside: exit status, standard
// output and standard error.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <csignal>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "support/subprocess.h"

namespace benchmk {
namespace {

using test_support::ProcessOptions;
using test_support::ProcessOutcome;
using test_support::RunProcess;
using test_support::SeamedPath;

// ReadOnlyOutput and FileSizeLimit start from these options and add one restriction each; the
// /dev/full case uses them as they are.
ProcessOptions OutputTo(const std::string& path) {
  ProcessOptions options;
  options.output_path = path;
  return options;
}

// Sets no output path, only the closed pipe. The table below expects status 0 for it: a reader
// that has left does not count as a failed write.
ProcessOptions ReaderGone() {
  ProcessOptions options;
  options.closed_pipe = true;
  return options;
}

ProcessOptions ReadOnlyOutput(const std::string& path) {
  ProcessOptions options = OutputTo(path);
  options.output_read_only = true;
  return options;
}

#ifndef _WIN32
// The delay has to fall inside the run: a signal sent after the last line would find nothing left
// to interrupt.
ProcessOptions SignalAfter(int signal, int delay_ms, std::vector<int> ignored = {}) {
  ProcessOptions options;
  options.send_signal = signal;
  options.delay_ms = delay_ms;
  options.ignored_signals = std::move(ignored);
  return options;
}

ProcessOptions FileSizeLimit(const std::string& path, long bytes) {
  ProcessOptions options = OutputTo(path);
  options.file_size_limit = bytes;
  return options;
}

// A TCP connection on the loopback whose far end has reset it: a write to
// the returned descriptor fails with ECONNRESET. -1 when the loopback
// refuses the connection.
int ConnectionResetByPeer() {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  // Zero-initialised, so the port is 0 and bind picks a free one. getsockname then writes the
  // chosen port back into this structure, and connect reads it from there.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::listen(listener, 1) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    return -1;
  }
  const int near_end = ::socket(AF_INET, SOCK_STREAM, 0);
  // One thread can play both ends because the kernel completes the handshake from the listen
  // backlog: connect returns before accept is called. That is why listen has to come first.
  if (::connect(near_end, reinterpret_cast<sockaddr*>(&address), length) != 0) return -1;
  const int far_end = ::accept(listener, nullptr, nullptr);
  // Lingering switched on with a timeout of zero makes close send a reset instead of an orderly
  // end of stream. It must be set before far_end is closed.
  const linger abort_on_close{1, 0};
  ::setsockopt(far_end, SOL_SOCKET, SO_LINGER, &abort_on_close, sizeof abort_on_close);
  ::close(far_end);
  ::close(listener);
  pollfd reset{near_end, POLLOUT, 0};
  ::poll(&reset, 1, 1000);  // the reset has arrived once the near end reports it
  // The descriptor passes to the caller, which has to close it.
  return near_end;
}
#endif

// Counts CR LF pairs, so a bare line feed or a last line without its line end adds nothing:
// "a\r\nb" gives 1. Stepping by 2 resumes the search just past each pair.
int LineCount(const std::string& text) {
  int lines = 0;
  for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
  return lines;
}

// The report of a run with a fixed clock, which is the same on every run.
const std::string& FixedClockReport() {
  // The child runs at the first call only; later calls in the same test process reuse its output.
  static const std::string report = RunProcess(SeamedPath(), {"fixed-clock"}).standard_output;
  return report;
}

TEST(RunEnding, CompleteRunWritesEighteenLinesAndEndsWithZero) {
  const ProcessOutcome outcome = RunProcess(test_support::ProgramPath(), {});
  EXPECT_TRUE(outcome.exited);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.standard_error, "");
  EXPECT_EQ(LineCount(outcome.standard_output), 18);
  // Two line ends in a row would be an empty line, which LineCount alone would count as one of the
  // 18.
  EXPECT_EQ(outcome.standard_output.find("\r\n\r\n"), std::string::npos) << "no empty lines";
  // The times differ from run to run, so the text cannot be compared with the fixed-clock report,
  // but the length can.
  EXPECT_EQ(FixedClockReport().size(), outcome.standard_output.size());
}

TEST(RunEnding, OutputThatCannotBeWrittenEndsWithTwoUnlessSomethingWeightierEndedTheRun) {
  // The first argument of the seamed program names a scenario; the cases that need no staged
  // failure run the real program without arguments. The expected statuses show the ranking: 2 for
  // output that failed, replaced by 1 after a failed self-check and by 99 after a run-time error.
  struct Case {
    const char* what;
    std::string program;
    std::vector<std::string> arguments;
    ProcessOptions options;
    int status;
    bool report_on_standard_error;
  };
  const std::string read_only_file = ::testing::TempDir() + "benchmk-read-only";
  std::vector<Case> cases = {
      {"output open for reading only",
       test_support::ProgramPath(),
       {},
       ReadOnlyOutput(read_only_file),
       2,
       false},
      {"reader gone", test_support::ProgramPath(), {}, ReaderGone(), 0, false},
      {"I/O error", SeamedPath(), {"failing-output"}, {}, 2, false},
      {"then a failed self-check",
       SeamedPath(),
       {"failing-output-then-failed-check"},
       {},
       1,
       false},
      {"then a run-time error", SeamedPath(), {"failing-output-then-error"}, {}, 99, true},
  };
#ifndef _WIN32
  // A full disk, the file-size limit and a reset connection, as POSIX systems
  // give them (on Windows see the write errors of the platform layer).
  const std::string limited_file = ::testing::TempDir() + "benchmk-file-size-limit";
  // Declared outside the table because the case holds only a copy of the descriptor number: the
  // socket has to stay open until the loop has run and is closed once after it.
  ProcessOptions reset_connection;
  reset_connection.output_descriptor = ConnectionResetByPeer();
  // ASSERT leaves the test here, so -1 is not handed to RunProcess as a descriptor.
  ASSERT_GE(reset_connection.output_descriptor, 0) << "no loopback connection";
#if BENCHMK_HAVE_DEV_FULL
  cases.push_back({"disk full", test_support::ProgramPath(), {}, OutputTo("/dev/full"), 2, false});
#endif
  // The limit of 1000 bytes must stay below the length of the report, or the run would complete
  // and end with 0.
  cases.push_back({"file-size limit",
                   test_support::ProgramPath(),
                   {},
                   FileSizeLimit(limited_file, 1000),
                   2,
                   false});
  cases.push_back(
      {"connection reset", test_support::ProgramPath(), {}, reset_connection, 0, false});
#endif
  // Only EXPECT is used in the loop, so one failing case neither hides the later ones nor skips
  // the clean-up below.
  for (const Case& c : cases) {
    const ProcessOutcome outcome = RunProcess(c.program, c.arguments, c.options);
    EXPECT_TRUE(outcome.exited) << c.what;
    EXPECT_EQ(outcome.status, c.status) << c.what;
    // Checks both directions: a report that is missing fails, and so does one that is not
    // expected.
    EXPECT_EQ(outcome.standard_error.empty(), !c.report_on_standard_error) << c.what;
  }
  std::remove(read_only_file.c_str());
#ifndef _WIN32
  ::close(reset_connection.output_descriptor);
  std::remove(limited_file.c_str());
#endif
}

#if !defined(_WIN32) && !BENCHMK_HAVE_DEV_FULL
// Makes the gap visible as a skipped test on POSIX builds where the full-disk case is not
// compiled.
TEST(RunEnding, FullDiskNeedsADeviceThatIsAlwaysFull) {
  GTEST_SKIP() << "no /dev/full in this build: no device stands for a full disk, so the "
                  "full-disk case is left out of the output failures above (the file-size "
                  "limit and the failing write end the run the same way)";
}
#endif

TEST(RunEnding, WritesCutShortStillDeliverTheWholeReport) {
  const ProcessOutcome outcome = RunProcess(SeamedPath(), {"short-writes"});
  EXPECT_TRUE(outcome.exited);
  EXPECT_EQ(outcome.status, 0);
  // Comparing the whole text catches a byte lost or written twice where a write resumes.
  EXPECT_EQ(outcome.standard_output, FixedClockReport());
}

#ifndef _WIN32
TEST(RunEnding, SignalFromOutsideEndsTheRunByThatSignalWritingNothingMore) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    // The 200 ms must end after the first output and before the last, as the size checks below
    // require.
    const ProcessOutcome outcome =
        RunProcess(SeamedPath(), {"slow-clock"}, SignalAfter(signal, 200));
    // A program that caught the signal and called exit would fail here, even with a matching
    // status.
    EXPECT_FALSE(outcome.exited) << signal;
    EXPECT_EQ(outcome.signal, signal);
    EXPECT_EQ(outcome.standard_error, "") << signal;
    EXPECT_FALSE(outcome.standard_output.empty()) << "the run had begun, signal " << signal;
    EXPECT_LT(outcome.standard_output.size(), FixedClockReport().size()) << signal;
    // With the two checks above, this shows that the output is a proper prefix of the report: not
    // empty, shorter, and equal to its first bytes.
    EXPECT_EQ(
        FixedClockReport().compare(0, outcome.standard_output.size(), outcome.standard_output), 0)
        << "only lines of the report, signal " << signal;
  }
}

TEST(RunEnding, SignalTheCallerIgnoresDoesNotEndTheRun) {
  // An ignored signal stays ignored across exec, so the program must leave that setting alone
  // rather than restore the default action.
  const ProcessOutcome outcome =
      RunProcess(SeamedPath(), {"slow-clock"}, SignalAfter(SIGHUP, 200, {SIGHUP}));
  EXPECT_TRUE(outcome.exited);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.standard_output, FixedClockReport());
}
#else
// Windows has no signals: a console control event (Ctrl-C, Ctrl-Break, the
// console window closed) ends the run with the status the system's own
// handler gives, STATUS_CONTROL_C_EXIT, and nothing more is written.
TEST(RunEnding, ConsoleEventEndsTheRunAsTheSystemDoesWritingNothingMore) {
  for (const char* scenario : {"ctrl-c-event", "ctrl-break-event", "close-event"}) {
    const ProcessOutcome outcome = RunProcess(SeamedPath(), {scenario});
    EXPECT_TRUE(outcome.exited) << scenario;
    // The status has its top bit set and is negative as a signed int; casting both sides to DWORD
    // compares the same bits.
    EXPECT_EQ(static_cast<DWORD>(outcome.status), static_cast<DWORD>(STATUS_CONTROL_C_EXIT))
        << scenario;
    EXPECT_EQ(outcome.standard_error, "") << scenario;
    EXPECT_FALSE(outcome.standard_output.empty()) << "the run had begun, " << scenario;
    EXPECT_LT(outcome.standard_output.size(), FixedClockReport().size()) << scenario;
    EXPECT_EQ(
        FixedClockReport().compare(0, outcome.standard_output.size(), outcome.standard_output), 0)
        << "only lines of the report, " << scenario;
  }
}

TEST(RunEnding, CtrlCTheCallerIgnoresDoesNotEndTheRun) {
  const ProcessOutcome outcome = RunProcess(SeamedPath(), {"ctrl-c-event-ignored"});
  EXPECT_TRUE(outcome.exited);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.standard_output, FixedClockReport());
}

// What POSIX systems give as signals and errno values, the Windows platform
// layer learns from WriteFile's errors.
TEST(RunEnding, SignalsFullDisksAndResetConnectionsArePosixCases) {
  GTEST_SKIP() << "no signals, /dev/full, file-size limit or socket as standard output on "
                  "Windows: the console events above, the closed pipe and the read-only handle "
                  "stand in, and the write errors' mapping has its own test";
}
#endif

TEST(RunEnding, ArgumentsChangeNothing) {
  // No set may be an empty vector, because the messages below call front(); {""} is one empty
  // argument.
  const std::vector<std::vector<std::string>> argument_sets = {
      {"/A"},     {"/xyz", "rest of line"}, {"/"}, {"/Q7"},         {"-h"},
      {"--help"}, {"report.txt", "/b"},     {""},  {"/a b c", "/d"}};
  // One scenario completes and the other ends in a run-time error, so both the report and the
  // error text are compared.
  for (const char* scenario : {"fixed-clock", "refused-block"}) {
    const ProcessOutcome plain = RunProcess(SeamedPath(), {scenario});
    for (const std::vector<std::string>& arguments : argument_sets) {
      // The scenario has to stay first; the arguments under test follow it.
      std::vector<std::string> command{scenario};
      command.insert(command.end(), arguments.begin(), arguments.end());
      const ProcessOutcome outcome = RunProcess(SeamedPath(), command);
      EXPECT_EQ(outcome.status, plain.status) << scenario << " " << arguments.front();
      EXPECT_EQ(outcome.standard_output, plain.standard_output)
          << scenario << " " << arguments.front();
      EXPECT_EQ(outcome.standard_error, plain.standard_error)
          << scenario << " " << arguments.front();
    }
  }
}

}  // namespace
}  // namespace benchmk
