#include "console/output/console_writer.h"

#include <cstring>
#include <string_view>

#include "console/output/number_item.h"
#include "console/run/exit_status.h"
#include "console/run/run_control.h"
#include "platform/complete_write.h"
#include "platform/platform.h"

namespace benchmk::console {

static_assert(ConsoleWriter::kWorkingBlockSize >= kMostNumberDigits);

void ConsoleWriter::SetUp(const void* caller) {
  const platform::Services& system = platform::Current();
  void* block = system.obtain_block(kWorkingBlockSize);
  if (block == nullptr) ReportRunTimeError(kInsufficientMemory, caller);
  std::memset(block, 0, kWorkingBlockSize);
  working_block_ = static_cast<char*>(block);
  if (system.is_terminal(platform::kStandardOutput)) {
    const int columns = system.terminal_columns(platform::kStandardOutput);
    // A terminal that wraps as soon as the last column is written has moved
    // the cursor on by itself: the line end alone makes the skipped row.
    if (!system.wraps_at_last_column(platform::kStandardOutput)) {
      terminal_columns_ = columns > 0 ? columns : 0;
    }
  }
  set_up_ = true;
}

void ConsoleWriter::Write(const char* bytes, std::size_t count) {
  if (platform::WriteCompletely(platform::kStandardOutput, bytes, count) ==
      platform::WriteOutcome::kFailed) {
    RecordOutcome(ExitStatus::kReportIncomplete);
  }
}

void ConsoleWriter::WriteLine(std::span<const ConsoleItem> items, const void* caller) {
  if (!set_up_) SetUp(caller);
  std::size_t length = 0;
  for (const ConsoleItem& item : items) {
    std::string_view chars = item.text;
    if (item.kind == ConsoleItem::Kind::kNumber) {
      const std::span<char, kMostNumberDigits> digits{working_block_, kMostNumberDigits};
      chars = {working_block_, FormatNumberItem(item.value, item.declared_digits, digits)};
    }
    if (!chars.empty()) Write(chars.data(), chars.size());
    length += chars.size();
  }
  // A terminal with deferred wrap leaves the cursor in the last column after
  // a full row and wraps only with the next character, so a line that fills
  // its rows exactly gets its skipped row from one more line break.
  const bool fills_rows = terminal_columns_ > 0 && length > 0 &&
                          length % static_cast<std::size_t>(terminal_columns_) == 0;
  constexpr std::string_view kLineEnd = "\r\n";
  constexpr std::string_view kLineEndAndSkippedRow = "\r\n\r\n";
  const std::string_view end = fills_rows ? kLineEndAndSkippedRow : kLineEnd;
  Write(end.data(), end.size());
}

}  // namespace benchmk::console
