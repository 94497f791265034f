/*
 * Sends the text items of a line to standard output in list order, one write per non-empty item,
 * then the line end.
 */
#include "console/console_output.h"

#include "platform/platform.h"

namespace benchmk::console {

void WriteConsoleLine(std::initializer_list<ConsoleItem> items) {
  auto& system = platform::Current();
  for (const ConsoleItem& item : items) {
    if (item.kind == ConsoleItem::Kind::kText && !item.text.empty()) {
      system.write(platform::kStandardOutput, item.text.data(), item.text.size());
    }
  }
  system.write(platform::kStandardOutput, "\r\n", 2);
}

}  // namespace benchmk::console
