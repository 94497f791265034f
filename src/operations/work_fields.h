// The program-wide fields the timed operations work on. Each exists for the
// whole run, starts with its initial value and is never reset between tests.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fields/representations.h"

namespace benchmk::operations {

// Every field is defined in this program itself, never in a shared library.
// Declared hidden, each is addressed directly by the code that uses it in every
// build; otherwise a build that does not see the whole program at once fetches
// each field's address from the global offset table first, a load and a
// register more in every timed step. Systems without such a table ignore this.
#pragma GCC visibility push(hidden)

using fields::AlphanumericField;
using fields::BinaryField;
using fields::Doubleword;
using fields::Fullword;
using fields::Halfword;
using fields::PackedDecimal;

// Selects the first test (set to 1 by the driver); test 10 counts into it.
// 32-bit binary, 5 declared digits.
extern Fullword StartSelector;

extern Halfword WorkHalfword;       // signed, 4 declared digits
extern Halfword HalfwordTable[10];  // elements 1 to 10, one after another
extern Fullword WorkFullword;       // signed
extern Doubleword WorkDoubleword;   // signed
extern Fullword MarkerWord;         // only ever receives 1

extern PackedDecimal<3> PackedAddend;  // s9(4), starts +0
extern PackedDecimal<5> PackedTotal;   // s9(8), starts +0

inline constexpr int kTableRows = 50;
inline constexpr int kTableColumns = 50;
extern Fullword ElementTable[kTableRows * kTableColumns];  // unsigned, scale 2
// The index in ElementTable of element (row, column), both counted from 1:
// the table is laid out row after row.
constexpr std::size_t ElementIndex(int row, int column) {
  const auto rows_before = static_cast<std::size_t>(row - 1);
  const auto columns_before = static_cast<std::size_t>(column - 1);
  return rows_before * static_cast<std::size_t>(kTableColumns) + columns_before;
}
extern Fullword TableIndex;        // starts 35
extern Doubleword ScaledDividend;  // test 8's intermediate

extern AlphanumericField<4> Text4;
extern AlphanumericField<20000> LongText;
// Test 10's count on its way through the 5-digit limit: unsigned, 5 declared digits.
extern Fullword TallyCount;
inline constexpr std::size_t kStringLength = 132;
inline constexpr std::size_t kStringSourceCount = 5;
extern AlphanumericField<kStringLength> StringSources[kStringSourceCount];
extern AlphanumericField<kStringLength> StringTarget;

extern Halfword RootResult;  // signed, 4 declared digits
// Test 12's intermediates: signed fixed point with 19 decimal places.
extern BinaryField<16> WidenedBase;
extern BinaryField<16> RootOfBase;

#pragma GCC visibility pop

// Every work field declared above, with its name, in the order declared: for
// the tests, which poison, compare and restore the fields through it (and
// check that it names every field declared in this file).
template <typename Visit>
inline constexpr void ForEachWorkField(Visit&& visit) {
  visit("StartSelector", StartSelector);
  visit("WorkHalfword", WorkHalfword);
  visit("HalfwordTable", HalfwordTable);
  visit("WorkFullword", WorkFullword);
  visit("WorkDoubleword", WorkDoubleword);
  visit("MarkerWord", MarkerWord);
  visit("PackedAddend", PackedAddend);
  visit("PackedTotal", PackedTotal);
  visit("ElementTable", ElementTable);
  visit("TableIndex", TableIndex);
  visit("ScaledDividend", ScaledDividend);
  visit("Text4", Text4);
  visit("LongText", LongText);
  visit("TallyCount", TallyCount);
  visit("StringSources", StringSources);
  visit("StringTarget", StringTarget);
  visit("RootResult", RootResult);
  visit("WidenedBase", WidenedBase);
  visit("RootOfBase", RootOfBase);
}

}  // namespace benchmk::operations
