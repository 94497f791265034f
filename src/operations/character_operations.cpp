#include "operations/character_operations.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "fields/field_shapes.h"
#include "operations/constant_store.h"
#include "operations/failure_stop.h"
#include "operations/step_barrier.h"
#include "operations/text_blocks.h"
#include "operations/work_fields.h"

namespace benchmk::operations {

namespace {

using fields::LoadBinary;
using fields::StoreBinary;

constexpr AlphanumericField<4> kSpaceOneSpaceTwo{{' ', '1', ' ', '2'}};
constexpr std::int32_t kExpectedTally = 20'000;
constexpr int kTallyDigits = 5;

}  // namespace

// The field's four characters are looked at once, together, in one word; the
// search then goes from space to space, and only a space is overwritten.
void ReplaceSpacesByZeros(AlphanumericField<4>& field) {
  constexpr std::uint32_t kSpaces = 0x2020'2020u;
  constexpr std::uint32_t kLowBits = 0x7F7F'7F7Fu;
  // The top bit of each byte that was a space: a byte of `zeroed` is zero
  // exactly where the character was a space, and adding 7F to its low seven
  // bits sets the top bit of every other byte, with no carry between bytes.
  const std::uint32_t zeroed = fields::LoadLittleEndian<std::uint32_t>(field.chars) ^ kSpaces;
  std::uint32_t spaces = ~(((zeroed & kLowBits) + kLowBits) | zeroed | kLowBits);
  while (spaces != 0) {
    field.chars[std::countr_zero(spaces) / 8] = '0';
    spaces &= spaces - 1;
  }
}

void Test09Operation() {
  StoreConstant<kSpaceOneSpaceTwo>(Text4);
  StepBarrier();
  ReplaceSpacesByZeros(Text4);
  LeaveInStorage(Text4);
}
void Test09Reference() {
  StoreConstant<kSpaceOneSpaceTwo>(Text4);
  LeaveInStorage(Text4);
}

// Counting all characters of a fixed-length field gives its length; the
// characters themselves are never read. The count goes through the counter's
// 5 decimal digits before it is added.
void Test10Operation() {
  StoreBinary(StartSelector, std::int32_t{0});
  StepBarrier();
  StoreBinary(TallyCount, static_cast<std::uint32_t>(sizeof LongText.chars));
  StepBarrier();
  fields::MoveBinary(TallyCount, TallyCount,
                     {.signedness = fields::Signedness::kUnsigned, .digit_limit = kTallyDigits});
  StepBarrier();
  StoreBinary(StartSelector,
              LoadBinary<std::uint32_t>(StartSelector) + LoadBinary<std::uint32_t>(TallyCount));
  LeaveInStorage(StartSelector);
}
void Test10Reference() {
  StoreBinary(StartSelector, std::int32_t{0});
  LeaveInStorage(StartSelector);
}

void CheckCharacterCount() {
  if (LoadBinary<std::int32_t>(StartSelector) != kExpectedTally) FailureStop();
}

namespace {

using StringField = AlphanumericField<kStringLength>;

// Appends the source's piece to the target at `position`; false when it
// did not fit, was cut at the target's end and the joining ends.
[[gnu::always_inline]] inline bool AppendPiece(const StringField& source, StringField& target,
                                               std::size_t& position) {
  const std::size_t piece = FirstSpace(source.chars, kStringLength);
  const std::size_t room = kStringLength - position;
  if (piece > room) {
    CopyBlock(target.chars + position, source.chars, room);
    return false;
  }
  CopyBlock(target.chars + position, source.chars, piece);
  position += piece;
  return true;
}

// The sources from `first` on, each piece the general way.
[[gnu::noinline]] void JoinFrom(std::span<const StringField, kStringSourceCount> sources,
                                StringField& target, std::size_t first, std::size_t position) {
  for (std::size_t source = first; source < kStringSourceCount; ++source) {
    if (!AppendPiece(sources[source], target, position)) return;
  }
}

// A piece whose space lies in its first 16 characters is joined here,
// inline; at the first longer piece the rest is left to JoinFrom. Short
// pieces alone cannot fill the target, so they need no room check.
template <std::size_t Source>
[[gnu::always_inline]] inline bool AppendShortPiece(
    std::span<const StringField, kStringSourceCount> sources, StringField& target,
    std::size_t& position) {
  static_assert(kStringLength >= 16, "the first 16 characters are looked at");
  static_assert(kStringSourceCount * 15 <= kStringLength, "short pieces always fit");
  const std::size_t piece = FirstSpaceIn16(sources[Source].chars);
  if (piece < 16) {
    CopyShortBlock(target.chars + position, sources[Source].chars, piece);
    position += piece;
    return true;
  }
  JoinFrom(sources, target, Source, position);
  return false;
}

// The sources one after another, written out rather than looped over.
template <std::size_t... Source>
[[gnu::always_inline]] inline void JoinEach(
    std::span<const StringField, kStringSourceCount> sources, StringField& target,
    std::index_sequence<Source...>) {
  std::size_t position = 0;
  (AppendShortPiece<Source>(sources, target, position) && ...);
}

}  // namespace

void JoinPieces(std::span<const StringField, kStringSourceCount> sources, StringField& target) {
  JoinEach(sources, target, std::make_index_sequence<kStringSourceCount>());
}

void Test13Operation() {
  StoreBinary(MarkerWord, std::int32_t{1});
  StepBarrier();
  JoinEach(StringSources, StringTarget, std::make_index_sequence<kStringSourceCount>());
  LeaveInStorage(MarkerWord, StringTarget);
}
void Test13Reference() {
  StoreBinary(MarkerWord, std::int32_t{1});
  LeaveInStorage(MarkerWord);
}

}  // namespace benchmk::operations
