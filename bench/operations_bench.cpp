// Nanoseconds per pass of each test's operation loop and reference loop, run
// through the program's own loop with a larger count than the program's. The
// net cost of a test is the difference of its two figures; the pair that runs
// the same body in both loops shows how far apart two equal loops measure.
// Tests 7 and 13 each have a hand-written pair beside them (Test07Hand,
// Test13Hand): their yardstick, measured in the same run.
#include <benchmark/benchmark.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <bit>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "driver/repetition.h"
#include "driver/speed_table.h"
#include "fields/representations.h"
#include "operations/binary_operations.h"
#include "operations/step_barrier.h"

namespace {

using benchmk::driver::Operation;

constexpr std::int32_t kPasses = 1'000'000;

void TimeLoop(benchmark::State& state, Operation preparation, Operation body) {
  if (preparation != nullptr) preparation();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) benchmk::driver::Repeat(kPasses, body);
  const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
  state.counters["ns_per_iteration"] =
      elapsed.count() / (static_cast<double>(state.iterations()) * kPasses);
}

void Register(const char* test, const char* loop, Operation preparation, Operation body) {
  char name[48];
  std::snprintf(name, sizeof name, "%s/%s", test, loop);
  benchmark::RegisterBenchmark(name, TimeLoop, preparation, body);
}

// Hand-written loops shaped like tests 7 and 13: the yardsticks for those
// tests' net times. Each is an operation and a reference loop on fields of its
// own, with the shapes and placement of the program's fields, and with the
// program's barriers, so that all its stores reach storage on every call; the
// ratio of a test's net time to its yardstick's net time is read off one run.
namespace hand {

using benchmk::fields::AlphanumericField;
using benchmk::fields::Byte;
using benchmk::fields::Fullword;
using benchmk::fields::PackedDecimal;
using benchmk::operations::LeaveInStorage;
using benchmk::operations::StepBarrier;

// Test 7: +456 stored into a 3-byte packed field, then added into a 5-byte one.
// The nine digits are in one 64-bit integer, bits 4 to 39, the sign below them; the
// decimal addition is a binary one with a six added to every digit, taken back
// from the digits that did not carry. Any signs; digits 0 to 9.

// Like the program's: the total on a 16-byte boundary, the addend after it.
struct alignas(16) PackedFields {
  PackedDecimal<5> total;
  PackedDecimal<3> addend;
};
PackedFields packed{{{0x00, 0x00, 0x00, 0x00, 0x0C}}, {{0x00, 0x00, 0x0C}}};
constexpr PackedDecimal<3> kPacked456{{0x00, 0x45, 0x6C}};

constexpr std::uint64_t kSixes = 0x66'6666'6660;     // digits 1 to 9
constexpr std::uint64_t kCarries = 0x111'1111'1100;  // carries out of digits 1 to 9

// In the pieces the stores leave them in: 2 + 1 bytes and 1 + 4 bytes.
std::uint64_t LoadAddend(const Byte* bytes) {
  std::uint16_t front;
  std::memcpy(&front, bytes, 2);
  return std::uint64_t{__builtin_bswap16(front)} << 8 | bytes[2];
}
std::uint64_t LoadTotal(const Byte* bytes) {
  std::uint32_t back;
  std::memcpy(&back, bytes + 1, 4);
  return std::uint64_t{bytes[0]} << 32 | __builtin_bswap32(back);
}
void StoreTotal(Byte* bytes, std::uint64_t value) {
  bytes[0] = static_cast<Byte>(value >> 32);
  const std::uint32_t back = __builtin_bswap32(static_cast<std::uint32_t>(value));
  std::memcpy(bytes + 1, &back, 4);
}

constexpr bool IsNegative(std::uint64_t field) {
  return (field & 0xF) == 0xB || (field & 0xF) == 0xD;
}

// The carry out of digit 9 lands in bit 40, outside the 5 bytes stored.
[[gnu::always_inline]] inline std::uint64_t AddDigits(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t biased = b + kSixes;
  const std::uint64_t sum = a + biased;
  const std::uint64_t no_carry = ~(sum ^ a ^ biased) & kCarries;
  return sum - ((no_carry >> 2) | (no_carry >> 3));
}
// x - y for x >= y: six more taken from every digit that borrowed.
[[gnu::always_inline]] inline std::uint64_t SubtractDigits(std::uint64_t x, std::uint64_t y) {
  const std::uint64_t difference = x - y;
  const std::uint64_t borrows = (x ^ y ^ difference) & kCarries;
  return difference - ((borrows >> 2) | (borrows >> 3));
}

void Test07Operation() {
  packed.addend = kPacked456;
  StepBarrier();
  const std::uint64_t source = LoadAddend(packed.addend.bytes);
  const std::uint64_t total = LoadTotal(packed.total.bytes);
  const std::uint64_t a = total & ~std::uint64_t{0xF};
  const std::uint64_t b = source & ~std::uint64_t{0xF};
  std::uint64_t digits;
  bool negative = IsNegative(total);
  if (IsNegative(source) == negative) {
    digits = AddDigits(a, b);
  } else if (a >= b) {
    digits = SubtractDigits(a, b);
    negative = negative && digits != 0;
  } else {
    digits = SubtractDigits(b, a);
    negative = !negative;
  }
  StoreTotal(packed.total.bytes, digits | (negative ? 0xD : 0xC));
  LeaveInStorage(packed);
}
void Test07Reference() {
  packed.addend = kPacked456;
  LeaveInStorage(packed.addend);
}

// Test 13: the pieces before the first space of five 132-character sources
// joined into a 132-character target; the space is looked for 16 characters
// at a time, each piece copied as a block of overlapping moves.

constexpr std::size_t kLength = 132;
using Text = AlphanumericField<kLength>;

constexpr Text Source(char letter) {
  Text text{};
  text.chars[0] = letter;
  for (std::size_t i = 1; i < kLength; ++i) text.chars[i] = ' ';
  return text;
}

// Aligned as the compiler aligns the program's character fields.
alignas(32) Text sources[5]{Source('A'), Source('B'), Source('C'), Source('D'), Source('E')};
alignas(32) Text target{};
Fullword marker{};

[[gnu::always_inline]] inline std::size_t FirstSpace(const char* chars, std::size_t length) {
  std::size_t at = 0;
#if defined(__SSE2__)
  const __m128i spaces = _mm_set1_epi8(' ');
  for (; at + 16 <= length; at += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + at));
    const auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, spaces)));
    if (found != 0) return at + static_cast<std::size_t>(std::countr_zero(found));
  }
#endif
  for (; at < length; ++at) {
    if (chars[at] == ' ') return at;
  }
  return length;
}

template <std::size_t Width>
void Move(char* to, const char* from) {
  char chunk[Width];
  std::memcpy(chunk, from, Width);
  std::memcpy(to, chunk, Width);
}

// Exactly count bytes: two moves of the widest size that fits, overlapping.
[[gnu::always_inline]] inline void CopyPiece(char* to, const char* from, std::size_t count) {
  if (count < 2) {
    if (count == 1) to[0] = from[0];
  } else if (count < 4) {
    Move<2>(to, from);
    Move<2>(to + count - 2, from + count - 2);
  } else if (count < 8) {
    Move<4>(to, from);
    Move<4>(to + count - 4, from + count - 4);
  } else if (count < 16) {
    Move<8>(to, from);
    Move<8>(to + count - 8, from + count - 8);
  } else {
    for (std::size_t done = 0; done + 16 < count; done += 16) Move<16>(to + done, from + done);
    Move<16>(to + count - 16, from + count - 16);
  }
}

void Test13Operation() {
  benchmk::fields::StoreBinary(marker, std::int32_t{1});
  StepBarrier();
  std::size_t position = 0;
  for (const Text& source : sources) {
    const std::size_t piece = FirstSpace(source.chars, kLength);
    const std::size_t room = kLength - position;
    if (piece > room) {
      CopyPiece(target.chars + position, source.chars, room);
      break;
    }
    CopyPiece(target.chars + position, source.chars, piece);
    position += piece;
  }
  LeaveInStorage(marker, target);
}
void Test13Reference() {
  benchmk::fields::StoreBinary(marker, std::int32_t{1});
  LeaveInStorage(marker);
}

}  // namespace hand

const bool registered = [] {
  for (const benchmk::driver::TestCase& test : benchmk::driver::TestCases()) {
    char label[16];
    std::snprintf(label, sizeof label, "Test%02d", test.number);
    Register(label, "operation", test.preparation, test.operation);
    if (test.reference != nullptr) Register(label, "reference", test.preparation, test.reference);
    if (test.number == 7) {
      Register("Test07Hand", "operation", nullptr, hand::Test07Operation);
      Register("Test07Hand", "reference", nullptr, hand::Test07Reference);
    } else if (test.number == 13) {
      Register("Test13Hand", "operation", nullptr, hand::Test13Operation);
      Register("Test13Hand", "reference", nullptr, hand::Test13Reference);
    }
  }
  Register("SameBody", "operation", nullptr, benchmk::operations::Test01Reference);
  Register("SameBody", "reference", nullptr, benchmk::operations::Test01Reference);
  return true;
}();

}  // namespace
