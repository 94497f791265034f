/*
 * Gives the timed operations' work fields their static storage and starting values; SourceOf
 * builds the string sources as constants.
 */
#include "operations/work_fields.h"

namespace benchmk::operations {

namespace {

constexpr AlphanumericField<kStringLength> SourceOf(char letter) {
  AlphanumericField<kStringLength> field{};
  field.chars[0] = letter;
  // Blanks fill the other 131 positions.
  for (std::size_t i = 1; i < kStringLength; ++i) field.chars[i] = ' ';
  return field;
}

}  // namespace

Fullword StartSelector{};
Halfword WorkHalfword{};
Halfword HalfwordTable[10]{};
Fullword WorkFullword{};
Doubleword WorkDoubleword{};
Fullword MarkerWord{};

// The low half of the last byte is the sign, C for plus; all-zero bytes would carry no valid sign.
PackedDecimal<3> PackedAddend{{0x00, 0x00, 0x0C}};
PackedDecimal<5> PackedTotal{{0x00, 0x00, 0x00, 0x00, 0x0C}};

Fullword ElementTable[kTableRows * kTableColumns]{};
// Least significant byte first; 35 is row 1, column 36 by ElementIndex.
Fullword TableIndex{{35, 0, 0, 0}};
Doubleword ScaledDividend{};

AlphanumericField<4> Text4{};
AlphanumericField<20000> LongText{};
Fullword TallyCount{};
AlphanumericField<kStringLength> StringSources[kStringSourceCount]{
    SourceOf('A'), SourceOf('B'), SourceOf('C'), SourceOf('D'), SourceOf('E')};
AlphanumericField<kStringLength> StringTarget{};

Halfword RootResult{};
BinaryField<16> WidenedBase{};
BinaryField<16> RootOfBase{};

}  // namespace benchmk::operations
