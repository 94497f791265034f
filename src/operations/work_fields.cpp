#include "operations/work_fields.h"

namespace benchmk::operations {

namespace {

constexpr AlphanumericField<132> SourceOf(char letter) {
  AlphanumericField<132> field{};
  field.chars[0] = letter;
  for (int i = 1; i < 132; ++i) field.chars[i] = ' ';
  return field;
}

}  // namespace

Fullword StartSelector{};
Halfword WorkHalfword{};
Halfword HalfwordTable[10]{};
Fullword WorkFullword{};
Doubleword WorkDoubleword{};
Fullword MarkerWord{};

PackedDecimal<3> PackedAddend{{0x00, 0x00, 0x0C}};
PackedDecimal<5> PackedTotal{{0x00, 0x00, 0x00, 0x00, 0x0C}};

Fullword ElementTable[kTableRows * kTableColumns]{};
Fullword TableIndex{{35, 0, 0, 0}};
Doubleword ScaledDividend{};

AlphanumericField<4> Text4{};
AlphanumericField<20000> LongText{};
AlphanumericField<132> StringSources[5]{SourceOf('A'), SourceOf('B'), SourceOf('C'),
                                        SourceOf('D'), SourceOf('E')};
AlphanumericField<132> StringTarget{};

Halfword RootResult{};

}  // namespace benchmk::operations
