#include "operations/binary_operations.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

#include "operations/step_barrier.h"
#include "operations/work_fields.h"

namespace benchmk::operations {

namespace {

using fields::LoadBinary;
using fields::StoreBinary;

// Adds in two's complement at the field's full width; a carry out of the top is dropped.
template <typename Unsigned, std::size_t Length>
void AddInPlace(BinaryField<Length>& field, Unsigned addend) {
  StoreBinary(field, static_cast<Unsigned>(LoadBinary<Unsigned>(field) + addend));
}

// One store per element, element 1 first, each to a fixed place; written out
// so that no build turns them into a loop or into fewer, wider stores.
template <std::size_t... Element>
void StoreInEachElement(std::int16_t value, std::index_sequence<Element...>) {
  ((StoreBinary(HalfwordTable[Element], value), StepBarrier()), ...);
}

}  // namespace

// The second store is the addition done on the value just stored.
void Test01Operation() {
  StoreBinary(WorkHalfword, std::int16_t{200});
  StepBarrier();
  StoreBinary(WorkHalfword, std::int16_t{200 + 1});
  LeaveInStorage(WorkHalfword);
}
void Test01Reference() {
  StoreBinary(WorkHalfword, std::int16_t{200});
  LeaveInStorage(WorkHalfword);
}

void Test02Operation() {
  StoreBinary(WorkHalfword, std::int16_t{1});
  StepBarrier();
  StoreBinary(WorkHalfword, std::int16_t{1 + 300});
  LeaveInStorage(WorkHalfword);
}
void Test02Reference() {
  StoreBinary(WorkHalfword, std::int16_t{1});
  LeaveInStorage(WorkHalfword);
}

void Test03Operation() {
  StoreBinary(MarkerWord, std::int32_t{1});
  StepBarrier();
  StoreBinary(WorkHalfword, std::int16_t{1000});
  LeaveInStorage(MarkerWord, WorkHalfword);
}
void Test03Reference() {
  StoreBinary(MarkerWord, std::int32_t{1});
  LeaveInStorage(MarkerWord);
}

void Test04Operation() {
  StoreBinary(MarkerWord, std::int32_t{1});
  StepBarrier();
  StoreInEachElement(std::int16_t{1000}, std::make_index_sequence<std::size(HalfwordTable)>{});
  LeaveInStorage(MarkerWord, HalfwordTable);
}
void Test04Reference() {
  StoreBinary(MarkerWord, std::int32_t{1});
  LeaveInStorage(MarkerWord);
}

void Test05Operation() {
  StoreBinary(WorkFullword, std::int32_t{20'000'000});
  StepBarrier();
  AddInPlace(WorkFullword, std::uint32_t{1});
  LeaveInStorage(WorkFullword);
}
void Test05Reference() {
  StoreBinary(WorkFullword, std::int32_t{20'000'000});
  LeaveInStorage(WorkFullword);
}

// The constant is a 16-bit signed value, widened with its sign.
void Test06Operation() {
  constexpr std::int16_t kAddend = 256;
  StoreBinary(WorkDoubleword, std::int64_t{1});
  StepBarrier();
  AddInPlace(WorkDoubleword, static_cast<std::uint64_t>(std::int64_t{kAddend}));
  LeaveInStorage(WorkDoubleword);
}
void Test06Reference() {
  StoreBinary(WorkDoubleword, std::int64_t{1});
  LeaveInStorage(WorkDoubleword);
}

}  // namespace benchmk::operations
