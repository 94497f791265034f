#include "operations/packed_operations.h"

#include <cassert>
#include <cstddef>
#include <cstdint>

#include "fields/field_shapes.h"
#include "operations/constant_store.h"
#include "operations/step_barrier.h"
#include "operations/work_fields.h"

namespace benchmk::operations {

namespace {

using fields::LoadBinary;
using fields::StoreBinary;
using enum fields::Rounding;
using enum fields::Signedness;

static_assert(sizeof ElementTable == 10'000, "50 rows of 50 four-byte elements, row after row");

// +456 in a field of four declared digits.
constexpr PackedDecimal<3> kPacked456{{0x00, 0x45, 0x6C}};

// Element (row, column), both counted from 1.
Fullword& Element(std::int32_t row, std::int32_t column) {
  assert(row >= 1 && row <= kTableRows && column >= 1 && column <= kTableColumns);
  return ElementTable[ElementIndex(row, column)];
}

}  // namespace

void Test07Operation() {
  StoreConstant<kPacked456>(PackedAddend);
  StepBarrier();
  fields::AddPacked(PackedAddend, PackedTotal);
  LeaveInStorage(PackedAddend, PackedTotal);
}
void Test07Reference() {
  StoreConstant<kPacked456>(PackedAddend);
  LeaveInStorage(PackedAddend);
}

// 1,234,567.00 and 7,654,321.00 at scale 2.
void Test08Preparation() {
  StoreBinary(Element(6, 8), std::uint32_t{123'456'700});
  StoreBinary(Element(8, 6), std::uint32_t{765'432'100});
}

// Element (I, I) := element (I - 1, I + 1) / element (I + 1, I - 1), cut to the
// elements' two places: the dividend is shifted by 2 places first. The positions
// come from the subscript as stored, on every call.
void Test08Operation() {
  StoreBinary(TableIndex, std::int32_t{7});
  StepBarrier();
  const std::int32_t index = LoadBinary<std::int32_t>(TableIndex);
  const Fullword& dividend = Element(index - 1, index + 1);
  const Fullword& divisor = Element(index + 1, index - 1);
  Fullword& quotient = Element(index, index);
  fields::MoveBinary(dividend, ScaledDividend, {.signedness = kUnsigned, .shift = 2});
  StepBarrier();
  fields::DivideBinary(ScaledDividend, divisor, quotient,
                       {.signedness = kUnsigned, .rounding = kTruncated});
  LeaveInStorage(TableIndex, ElementTable);
}
void Test08Reference() {
  StoreBinary(TableIndex, std::int32_t{7});
  LeaveInStorage(TableIndex);
}

}  // namespace benchmk::operations
