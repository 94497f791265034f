/*
 * Checks how console lines and raw writes reach standard output, with the platform's services
 * replaced by doubles that touch no real terminal or file. The fixture installs the doubles before
 * each test; a test then sets the namespace-scope script and terminal settings and runs a writer
 * or WriteCompletely. Every write lands in ScriptedWrite, which plays back results and records the
 * bytes taken. Assertions read that record, the number of waits and the global ReturnCode.
 */
#include "console/output/console_writer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "console/run/exit_status.h"
#include "platform/complete_write.h"
#include "platform/platform.h"
#include "support/restored.h"

namespace benchmk::console {
namespace {

using platform::WriteCompletely;
using platform::WriteOutcome;
using platform::WriteResult;

// What reached standard output, one string per write call that took bytes.
std::vector<std::string> accepted;
// Scripted outcomes of the next write calls; once used up, every write takes all.
std::vector<WriteResult> script;
int waits_for_writable = 0;
bool on_terminal = false;
int columns = 0;
bool wraps_at_last_column = false;
// Handed out for every request whatever its size, so two writers alive at once would share it;
// each test here has one at a time.
char block[ConsoleWriter::kWorkingBlockSize];

// A scripted count must not exceed the bytes still offered, because that many are copied from the
// caller's buffer. Results of 0 or -1 record nothing.
WriteResult ScriptedWrite(int, const void* bytes, std::size_t count) {
  WriteResult result{static_cast<long>(count), 0};
  if (!script.empty()) {
    result = script.front();
    script.erase(script.begin());
  }
  if (result.written > 0) {
    accepted.emplace_back(static_cast<const char*>(bytes),
                          static_cast<std::size_t>(result.written));
  }
  return result;
}

class ConsoleTest : public ::testing::Test {
 protected:
  // The doubles' state outlives a test, so it is cleared here; otherwise leftover results or a
  // changed ReturnCode would leak into the next one.
  void SetUp() override {
    ReturnCode = ExitStatus::kComplete;
    accepted.clear();
    script.clear();
    waits_for_writable = 0;
    on_terminal = false;
    columns = 0;
    wraps_at_last_column = false;
    platform::Services& system = platform::Current();
    system.write = ScriptedWrite;
    system.await_writable = [](int) { ++waits_for_writable; };
    system.obtain_block = [](std::size_t) -> void* { return block; };
    // Read at the time of the call, so a test can change the settings after SetUp has run.
    system.is_terminal = [](int) { return on_terminal; };
    system.terminal_columns = [](int) { return columns; };
    system.wraps_at_last_column = [](int) { return wraps_at_last_column; };
  }

  static std::string Joined() {
    std::string all;
    for (const std::string& part : accepted) all += part;
    return all;
  }

  // Members are constructed before SetUp runs, so both receive the values from before the doubles
  // and the reset status.
  test_support::Restored<platform::Services> services_{platform::Current()};
  test_support::Restored<ExitStatus> status_{ReturnCode};
};

TEST_F(ConsoleTest, StreamWritesEachItemOnceThenTheLineEnd) {
  ConsoleWriter console;
  // Each number item shows the digits its own caller declared.
  const ConsoleItem items[] = {ConsoleItem::Text("Wurzel von"), ConsoleItem::Number(64, 4),
                               ConsoleItem::Text(" ist "),      ConsoleItem::Text(""),
                               ConsoleItem::Number(7, 4),       ConsoleItem::Number(7, 6)};
  console.WriteLine(items, nullptr);
  // A line without items is still a line end, the second one expected below; the empty text above
  // adds no write.
  console.WriteLine({}, nullptr);
  EXPECT_EQ(accepted, (std::vector<std::string>{"Wurzel von", "0064", " ist ", "0007", "000007",
                                                "\r\n", "\r\n"}));
}

// The row is filled when the summed item lengths are a nonzero multiple of a known width: 40 + 40
// and 160 fill rows of 80, while 81 leaves one character on a second row.
TEST_F(ConsoleTest, TerminalGetsASkippedRowAfterALineThatFillsWholeRows) {
  struct Case {
    bool terminal;
    int width;
    std::vector<std::size_t> item_lengths;
    bool skipped_row;
    // A terminal that wraps as soon as its last column is written (the
    // Windows console) makes the skipped row from the line end alone.
    bool wraps = false;
  };
  const std::vector<Case> cases = {
      {true, 80, {80}, true},
      {true, 80, {79}, false},
      {true, 80, {81}, false},
      {true, 80, {40, 40}, true},
      {true, 80, {160}, true},
      {true, 80, {0}, false},
      {true, 132, {80}, false},
      {true, 0, {80}, false},
      {false, 80, {80}, false},
      {true, 80, {80}, false, true},
      {true, 80, {40, 40}, false, true},
      {true, 80, {79}, false, true},
  };
  for (const Case& c : cases) {
    accepted.clear();
    on_terminal = c.terminal;
    columns = c.width;
    wraps_at_last_column = c.wraps;
    std::vector<std::string> texts;
    std::vector<ConsoleItem> items;
    items.reserve(c.item_lengths.size());
    // All texts exist before the first item is made, so growth of the vector can't move a string
    // that an item was built from.
    for (std::size_t length : c.item_lengths) texts.emplace_back(length, 'x');
    for (const std::string& text : texts) items.push_back(ConsoleItem::Text(text));
    ConsoleWriter console;
    console.WriteLine(items, nullptr);
    ASSERT_FALSE(accepted.empty());
    // The record keeps one string per write, so this also requires the doubled line end to arrive
    // in a single write.
    EXPECT_EQ(accepted.back(), c.skipped_row ? "\r\n\r\n" : "\r\n")
        << "terminal " << c.terminal << ", width " << c.width << ", wraps " << c.wraps
        << ", first item " << c.item_lengths.front();
  }
}

TEST_F(ConsoleTest, WritesCutShortAreCompletedAndFailuresToldApart) {
  struct Case {
    const char* what;
    std::vector<WriteResult> script;
    WriteOutcome outcome;
    const char* reached;
    int waits;
  };
  // In "partial", 3 + 1 + 2 bytes are taken around an interruption, then the script is empty and
  // the last write takes the remaining 4. Only EAGAIN leads to a wait; EINTR is retried without
  // one.
  const std::vector<Case> cases = {
      {"interrupted", {{-1, EINTR}, {-1, EINTR}}, WriteOutcome::kComplete, "0123456789", 0},
      {"partial", {{3, 0}, {1, 0}, {-1, EINTR}, {2, 0}}, WriteOutcome::kComplete, "0123456789", 0},
      {"would block", {{4, 0}, {-1, EAGAIN}}, WriteOutcome::kComplete, "0123456789", 1},
      {"reader gone", {{4, 0}, {-1, EPIPE}}, WriteOutcome::kReaderGone, "0123", 0},
      {"peer reset", {{2, 0}, {-1, ECONNRESET}}, WriteOutcome::kReaderGone, "01", 0},
      {"disk full", {{-1, ENOSPC}}, WriteOutcome::kFailed, "", 0},
      {"I/O error", {{6, 0}, {-1, EIO}}, WriteOutcome::kFailed, "012345", 0},
      {"no progress", {{0, 0}}, WriteOutcome::kFailed, "", 0},
  };
  for (const Case& c : cases) {
    accepted.clear();
    waits_for_writable = 0;
    script = c.script;
    EXPECT_EQ(WriteCompletely(platform::kStandardOutput, "0123456789", 10), c.outcome) << c.what;
    EXPECT_EQ(Joined(), c.reached) << c.what;
    EXPECT_EQ(waits_for_writable, c.waits) << c.what;
  }
}

TEST_F(ConsoleTest, LineGoesOnAfterAFailedItem) {
  // Only the first write fails; the item after it and the line end still go out, and the failure
  // remains visible in ReturnCode.
  script = {{-1, ENOSPC}};
  ConsoleWriter console;
  const ConsoleItem items[] = {ConsoleItem::Text("lost"), ConsoleItem::Text("kept")};
  console.WriteLine(items, nullptr);
  EXPECT_EQ(Joined(), "kept\r\n");
  EXPECT_EQ(ReturnCode, ExitStatus::kReportIncomplete);
}

}  // namespace
}  // namespace benchmk::console
