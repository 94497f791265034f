// Scenarios for the timed operations: a wrong result planted just before a
// self-check looks at it, and a report of the work fields as a run leaves them.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "fields/representations.h"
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

void ReportField(const char* name, const void* field, std::size_t length) {
  std::fprintf(stderr, "%s", name);
  const auto* bytes = static_cast<const unsigned char*>(field);
  for (std::size_t i = 0; i < length; ++i) std::fprintf(stderr, " %02X", bytes[i]);
  std::fprintf(stderr, "\n");
}

template <typename Field>
void ReportField(const char* name, const Field& field) {
  ReportField(name, &field, sizeof field);
}

// At the end of the run, before the process ends: each work field on a line of
// standard error, its name and then its bytes in hexadecimal, first byte first.
void ReportFieldsThenExit(int status) {
  using namespace operations;
  ReportField("StartSelector", StartSelector);
  ReportField("WorkHalfword", WorkHalfword);
  ReportField("HalfwordTable", HalfwordTable);
  ReportField("WorkFullword", WorkFullword);
  ReportField("WorkDoubleword", WorkDoubleword);
  ReportField("MarkerWord", MarkerWord);
  ReportField("PackedAddend", PackedAddend);
  ReportField("PackedTotal", PackedTotal);
  ReportField("Element(6,8)", ElementTable[5 * kTableColumns + 7]);
  ReportField("Element(8,6)", ElementTable[7 * kTableColumns + 5]);
  ReportField("Element(7,7)", ElementTable[6 * kTableColumns + 6]);
  ReportField("TableIndex", TableIndex);
  ReportField("Text4", Text4);
  ReportField("StringTarget", StringTarget);
  ReportField("RootResult", RootResult);
  platform::RealServices().exit_process(status);
}

Registration report_fields_at_end("report-fields-at-end",
                                  [] { platform::Current().exit_process = ReportFieldsThenExit; });

}  // namespace
}  // namespace benchmk::seamed
