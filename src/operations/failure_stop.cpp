/*
 * Reports a failed self-check, records it as the outcome, then ends the run.
 */
#include "operations/failure_stop.h"

#include "console/output/console_output.h"
#include "console/run/exit_status.h"
#include "console/run/run_control.h"

namespace benchmk::operations {

void FailureStop() {
  console::WriteConsoleLine({console::ConsoleItem::Text("Compiler Fehler")});
  console::RecordOutcome(console::ExitStatus::kSelfCheckFailed);
  // Must come last and never return, because FailureStop is declared [[noreturn]].
  console::EndRun();
}

}  // namespace benchmk::operations
