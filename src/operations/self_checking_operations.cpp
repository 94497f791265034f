#include "operations/self_checking_operations.h"

#include <cstdint>

#include "console/output/console_output.h"
#include "fields/field_shapes.h"
#include "operations/failure_stop.h"
#include "operations/step_barrier.h"
#include "operations/work_fields.h"

namespace benchmk::operations {

namespace {

using console::ConsoleItem;
using fields::LoadBinary;
using fields::StoreBinary;

constexpr std::int16_t kIncrement = 1;
constexpr std::int32_t kExpectedCount = 1'000'000;  // the test's iteration count
constexpr std::int16_t kBase = 64;
constexpr std::int16_t kExpectedRoot = 8;
constexpr int kFixedPointPlaces = 19;
constexpr int kHalfwordDigits = 4;  // declared by WorkHalfword and RootResult alike

}  // namespace

void Test11Preparation() { StoreBinary(WorkDoubleword, std::int64_t{0}); }

// 64-bit two's complement addition of the widened constant; no overflow test.
void Test11Operation() {
  const auto sum = LoadBinary<std::uint64_t>(WorkDoubleword) +
                   static_cast<std::uint64_t>(std::int64_t{kIncrement});
  StoreBinary(WorkDoubleword, sum);
  LeaveInStorage(WorkDoubleword);
}

void CheckDoublewordCount() {
  if (LoadBinary<std::int64_t>(WorkDoubleword) != std::int64_t{kExpectedCount}) FailureStop();
}

// The power 0.5 through 19-place fixed point: widen, root, narrow with rounding.
// Every call works from the stored base; nothing is kept from an earlier call.
void Test12Operation() {
  StoreBinary(WorkHalfword, kBase);
  StepBarrier();
  fields::MoveBinary(WorkHalfword, WidenedBase,
                     {.signedness = fields::Signedness::kSigned, .shift = kFixedPointPlaces});
  StepBarrier();
  fields::SquareRoot(WidenedBase, RootOfBase);
  StepBarrier();
  fields::MoveRounded(RootOfBase, RootResult, {.dropped_places = kFixedPointPlaces});
  LeaveInStorage(WorkHalfword, RootResult);
}
void Test12Reference() {
  StoreBinary(WorkHalfword, kBase);
  LeaveInStorage(WorkHalfword);
}

void CheckRoot() {
  const auto root = LoadBinary<std::int16_t>(RootResult);
  if (root == kExpectedRoot) return;
  console::WriteConsoleLine({ConsoleItem::Text("Programm rechnet falsch")});
  console::WriteConsoleLine(
      {ConsoleItem::Text("Wurzel von"),
       ConsoleItem::Number(LoadBinary<std::int16_t>(WorkHalfword), kHalfwordDigits),
       ConsoleItem::Text(" ist "), ConsoleItem::Number(root, kHalfwordDigits)});
  FailureStop();
}

}  // namespace benchmk::operations
