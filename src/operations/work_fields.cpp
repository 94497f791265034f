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

// Every field not named here starts as zero bytes.
constinit WorkFieldStorage WorkFields{
    .PackedAddend = {{0x00, 0x00, 0x0C}},
    .PackedTotal = {{0x00, 0x00, 0x00, 0x00, 0x0C}},
    .TableIndex = {{35, 0, 0, 0}},
    .StringSources = {SourceOf('A'), SourceOf('B'), SourceOf('C'), SourceOf('D'), SourceOf('E')},
};

#ifdef BENCHMK_PLACEMENT_SHIFT
namespace {
// The build option's bytes before the program's code (the linker places the
// section .text.hot before all other code) and before its constant tables,
// as code or data that another link would put first. Never called: the
// function only carries the bytes into the object file.
[[gnu::used]] void PlacementShiftPadding() {
  if constexpr (kPlacementShift > 0) {
    asm(".pushsection .text.hot\n\t.skip %c0\n\t.popsection\n\t"
        ".pushsection .rodata\n\t.skip %c0\n\t.popsection"
        :
        : "i"(kPlacementShift));
  }
}
}  // namespace
#endif

}  // namespace benchmk::operations
