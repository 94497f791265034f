#include "driver/run_sequence.h"

#include <cstdint>
#include <string_view>

#include "console/output/console_output.h"
#include "console/run/run_control.h"
#include "driver/repetition.h"
#include "driver/result_line.h"
#include "driver/speed_table.h"
#include "driver/time_of_day.h"
#include "fields/representations.h"
#include "operations/work_fields.h"

namespace benchmk::driver {

namespace {

constexpr std::string_view kHeader[] = {
    "                                                                                ",
    "    **** Geschwindigkeitstest ****        verschiedene Operationen            ",
    "================================================================================",
    "                                                            Laufzeit  Operation",
    "Nr. Art der Rechnung                             Iteration    Sec     Microsec ",
};
static_assert(kHeader[0].size() == 80 && kHeader[1].size() == 78 && kHeader[2].size() == 80 &&
              kHeader[3].size() == 79 && kHeader[4].size() == 79);

// The iteration count shared by all tests; a test without a count of its own
// runs with what the previous one left.
constinit std::int32_t IterationCount = 0;

// The one line of the run, reused for every test: each test overwrites its
// number, title and columns, and the spaces between them stay.
constinit ResultLine TheResultLine = kBlankResultLine;

void RunTest(const TestCase& test) {
  TimeOfDay t1{}, t2{}, t3{};
  TakeIterationCount(test, IterationCount);
  PlaceTestNumber(TheResultLine, test.number);
  if (test.preparation != nullptr) test.preparation();

  ReadTimeOfDay(t1);
  Repeat(IterationCount, test.operation);
  ReadTimeOfDay(t2);
  if (test.check_between_loops != nullptr) test.check_between_loops();
  if (test.reference != nullptr) {
    Repeat(IterationCount, test.reference);
    ReadTimeOfDay(t3);
  } else {
    t3 = t2;
  }

  PlaceTestTitle(TheResultLine, test.title);
  WriteResultLine(TheResultLine, t1, t2, t3, IterationCount);
  if (test.check_after_line != nullptr) test.check_after_line();
}

}  // namespace

void RunSpeedTest() {
  for (std::string_view line : kHeader) {
    console::WriteConsoleLine({console::ConsoleItem::Text(line)});
  }
  fields::StoreBinary(operations::StartSelector, std::int32_t{1});
  const int first = FirstTestFor(fields::LoadBinary<std::int32_t>(operations::StartSelector));
  for (const TestCase& test : TestCases()) {
    if (test.number >= first) RunTest(test);
  }
  console::EndRun();
}

}  // namespace benchmk::driver
