// Scenarios for the timed operations: a wrong result planted just before a
// self-check looks at it, and a report of the work fields as a run leaves them.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string_view>
#include <tuple>

#include "fields/representations.h"
#include "operations/work_field_access.h"
#include "operations/work_fields.h"
#include "platform/platform.h"
#include "scenario.h"

namespace benchmk::seamed {
namespace {

using fields::StoreBinary;

// Each test reads the clock before its operation loop, between its loops and
// after its reference loop, except test 11, which reads it twice: test k <= 11
// reads it for the (3k - 2)-th and (3k - 1)-th time around its operation loop.
constexpr int kTest10SecondStamp = 29;
constexpr int kTest11SecondStamp = 32;
constexpr int kTest12ThirdStamp = 35;

int clock_reads = 0;
int plant_at_read = 0;
void (*plant)() = nullptr;

platform::ClockReading ClockThatPlants() {
  const platform::ClockReading now = platform::RealServices().read_clock();
  if (++clock_reads == plant_at_read) plant();
  return now;
}

void PlantAt(int read, void (*what)()) {
  plant_at_read = read;
  plant = what;
  platform::Current().read_clock = ClockThatPlants;
}

// The count one short, or one over, after the operation loop and before the
// tally check.
Registration tally_check_fails("tally-check-fails", [] {
  PlantAt(kTest10SecondStamp, [] { StoreBinary(operations::StartSelector, std::int32_t{19'999}); });
});
Registration tally_check_fails_high("tally-check-fails-high", [] {
  PlantAt(kTest10SecondStamp, [] { StoreBinary(operations::StartSelector, std::int32_t{20'001}); });
});

Registration count_check_fails("count-check-fails", [] {
  PlantAt(kTest11SecondStamp,
          [] { StoreBinary(operations::WorkDoubleword, std::int64_t{999'999}); });
});

Registration root_check_fails("root-check-fails", [] {
  PlantAt(kTest12ThirdStamp, [] { StoreBinary(operations::RootResult, std::int16_t{7}); });
});

void ReportField(std::string_view name, std::span<const std::uint8_t> bytes) {
  std::fprintf(stderr, "%.*s", static_cast<int>(name.size()), name.data());
  for (const std::uint8_t byte : bytes) std::fprintf(stderr, " %02X", byte);
  std::fprintf(stderr, "\n");
}

// At the end of the run, before the process ends: each work field on a line of
// standard error, its name and then its bytes in hexadecimal, first byte first;
// then the three elements of the table that test 8 uses, by themselves.
void ReportFieldsThenExit(int status) {
  using namespace operations;
  for (const test_support::WorkField& field : test_support::AllWorkFields()) {
    ReportField(field.name, field.bytes);
  }
  for (const auto& [name, row, column] :
       {std::tuple{"Element(6,8)", 6, 8}, std::tuple{"Element(8,6)", 8, 6},
        std::tuple{"Element(7,7)", 7, 7}}) {
    ReportField(name, {ElementTable[ElementIndex(row, column)].bytes, sizeof(Fullword)});
  }
  platform::RealServices().exit_process(status);
}

Registration report_fields_at_end("report-fields-at-end",
                                  [] { platform::Current().exit_process = ReportFieldsThenExit; });

}  // namespace
}  // namespace benchmk::seamed
