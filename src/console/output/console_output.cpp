/*
 * Passes report lines to one writer kept for the whole run.
 */
#include "console/output/console_output.h"

#include "console/output/console_writer.h"

namespace benchmk::console {

namespace {

constinit ConsoleWriter console;

}  // namespace

// Inlined, this would yield the caller's own return address.
[[gnu::noinline]] void WriteConsoleLine(std::initializer_list<ConsoleItem> items) {
  console.WriteLine({items.begin(), items.size()}, __builtin_return_address(0));
}

}  // namespace benchmk::console
