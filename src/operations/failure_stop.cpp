#include "operations/failure_stop.h"

#include "console/console_output.h"
#include "console/run_control.h"

namespace benchmk::operations {

void FailureStop() {
  console::WriteConsoleLine({console::ConsoleItem::Text("Compiler Fehler")});
  console::ReturnCode = 1;
  console::EndRun();
}

}  // namespace benchmk::operations
