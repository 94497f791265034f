// Cost of one call of each field service, in the shapes the operations call
// and in one long (16-byte) shape each. Every iteration is one real call: of
// the general service in the library (Service/...), or of the same call on
// fixed lengths (fields/field_shapes.h) made out of line (Service/fixed/...);
// the fields are opaque to the optimiser before and after it.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "fields/byte_order.h"
#include "fields/decimal_arithmetic.h"
#include "fields/field_shapes.h"
#include "fields/numeric_moves.h"
#include "fields/packed_access.h"
#include "fields/representations.h"
#include "fields/wide_integer.h"
#include "reference_roots.h"

namespace {

using benchmk::fields::AddPacked;
using benchmk::fields::BinaryField;
using benchmk::fields::Byte;
using benchmk::fields::DivideBinary;
using benchmk::fields::DivideLimb;
using benchmk::fields::DivideOptions;
using benchmk::fields::FixedDestination;
using benchmk::fields::FixedSource;
using benchmk::fields::HighLimb;
using benchmk::fields::Int128;
using benchmk::fields::IsNegativeSign;
using benchmk::fields::LoadLittleEndian;
using benchmk::fields::LowLimb;
using benchmk::fields::MakeUInt128;
using benchmk::fields::MoveBinary;
using benchmk::fields::MoveOptions;
using benchmk::fields::MoveRounded;
using benchmk::fields::PackedDecimal;
using benchmk::fields::Rounding;
using benchmk::fields::RoundOptions;
using benchmk::fields::Signedness;
using benchmk::fields::SquareRoot;
using benchmk::fields::StoreLittleEndian;
using benchmk::fields::UInt128;

// A binary field holding the two's complement limbs low:high, cut to Length.
template <std::size_t Length>
BinaryField<Length> Field(std::uint64_t low, std::uint64_t high = 0) {
  Byte bytes[16];
  StoreLittleEndian(bytes, low);
  StoreLittleEndian(bytes + 8, high);
  BinaryField<Length> field{};
  std::memcpy(field.bytes, bytes, Length);
  return field;
}

// The fields' addresses escape and memory is clobbered: the call must read
// and write the fields in memory, as the program's calls do, and the
// optimiser cannot keep them in registers across it.
template <typename... Fields>
void Opaque(Fields&... fields) {
  ([](auto* address) { benchmark::DoNotOptimize(address); }(&fields), ...);
  benchmark::ClobberMemory();
}

// The service as the library exports it, its address hidden from the
// optimiser: each iteration is one real call, even in a build with link-time
// optimisation, which would otherwise inline the service into this loop.
template <typename Function>
Function* RealCall(Function* service) {  // an overload chosen by naming its type
  asm volatile("" : "+r"(service));
  return service;
}

// A field's bytes as the services take them (spelled out: a call through a
// pointer does not convert an array).
template <std::size_t Length>
FixedSource<Length> In(const Byte (&bytes)[Length]) {
  return FixedSource<Length>(bytes);
}
template <std::size_t Length>
FixedDestination<Length> Out(Byte (&bytes)[Length]) {
  return FixedDestination<Length>(bytes);
}

// Which face of a service a benchmark calls.
enum class Face { kGeneral, kFixed };

// The call on fixed lengths, its options constants as at the operations'
// calls, out of line so that each iteration is one real call of it.
template <std::size_t SourceLength, std::size_t DestinationLength>
[[gnu::noinline]] void AddFixed(FixedSource<SourceLength> source,
                                FixedDestination<DestinationLength> destination) {
  AddPacked(source, destination);
}
template <std::size_t DividendLength, std::size_t DivisorLength, std::size_t QuotientLength,
          DivideOptions kOptions>
[[gnu::noinline]] void DivideFixed(FixedSource<DividendLength> dividend,
                                   FixedSource<DivisorLength> divisor,
                                   FixedDestination<QuotientLength> quotient) {
  DivideBinary(dividend, divisor, quotient, kOptions);
}
template <std::size_t SourceLength, std::size_t DestinationLength, MoveOptions kOptions>
[[gnu::noinline]] void MoveFixed(FixedSource<SourceLength> source,
                                 FixedDestination<DestinationLength> destination) {
  MoveBinary(source, destination, kOptions);
}
template <std::size_t SourceLength, std::size_t DestinationLength, RoundOptions kOptions>
[[gnu::noinline]] void RoundFixed(FixedSource<SourceLength> source,
                                  FixedDestination<DestinationLength> destination) {
  MoveRounded(source, destination, kOptions);
}

template <std::size_t SourceLength, std::size_t DestinationLength>
void Add(benchmark::State& state, Face face, PackedDecimal<SourceLength> addend,
         PackedDecimal<DestinationLength> total) {
  using General = void(std::span<const Byte>, std::span<Byte>);
  for (auto _ : state) {
    Opaque(addend, total);
    if (face == Face::kGeneral) {
      RealCall<General>(AddPacked)(In(addend.bytes), Out(total.bytes));
    } else {
      RealCall(AddFixed<SourceLength, DestinationLength>)(In(addend.bytes), Out(total.bytes));
    }
    Opaque(total);
  }
}

template <std::size_t DividendLength, std::size_t DivisorLength, std::size_t QuotientLength,
          DivideOptions kOptions>
void Divide(benchmark::State& state, Face face, BinaryField<DividendLength> dividend,
            BinaryField<DivisorLength> divisor) {
  using General =
      void(std::span<const Byte>, std::span<const Byte>, std::span<Byte>, DivideOptions);
  BinaryField<QuotientLength> quotient{};
  for (auto _ : state) {
    Opaque(dividend, divisor);
    if (face == Face::kGeneral) {
      RealCall<General>(DivideBinary)(In(dividend.bytes), In(divisor.bytes), Out(quotient.bytes),
                                      kOptions);
    } else {
      RealCall(DivideFixed<DividendLength, DivisorLength, QuotientLength, kOptions>)(
          In(dividend.bytes), In(divisor.bytes), Out(quotient.bytes));
    }
    Opaque(quotient);
  }
}

template <std::size_t SourceLength, std::size_t DestinationLength, MoveOptions kOptions>
void Move(benchmark::State& state, Face face, BinaryField<SourceLength> source) {
  using General = void(std::span<const Byte>, std::span<Byte>, MoveOptions);
  BinaryField<DestinationLength> destination{};
  for (auto _ : state) {
    Opaque(source);
    if (face == Face::kGeneral) {
      RealCall<General>(MoveBinary)(In(source.bytes), Out(destination.bytes), kOptions);
    } else {
      RealCall(MoveFixed<SourceLength, DestinationLength, kOptions>)(In(source.bytes),
                                                                     Out(destination.bytes));
    }
    Opaque(destination);
  }
}

// The counter of test 10, moved in place through its 5-digit limit.
void MoveInPlace(benchmark::State& state, Face face, BinaryField<4> count) {
  using General = void(std::span<const Byte>, std::span<Byte>, MoveOptions);
  constexpr MoveOptions kOptions{.signedness = Signedness::kUnsigned, .digit_limit = 5};
  for (auto _ : state) {
    Opaque(count);
    if (face == Face::kGeneral) {
      RealCall<General>(MoveBinary)(In(count.bytes), Out(count.bytes), kOptions);
    } else {
      RealCall(MoveFixed<4, 4, kOptions>)(In(count.bytes), Out(count.bytes));
    }
    Opaque(count);
  }
}

template <std::size_t SourceLength, std::size_t DestinationLength, RoundOptions kOptions>
void Round(benchmark::State& state, Face face, BinaryField<SourceLength> source) {
  using General = void(std::span<const Byte>, std::span<Byte>, RoundOptions);
  BinaryField<DestinationLength> destination{};
  for (auto _ : state) {
    Opaque(source);
    if (face == Face::kGeneral) {
      RealCall<General>(MoveRounded)(In(source.bytes), Out(destination.bytes), kOptions);
    } else {
      RealCall(RoundFixed<SourceLength, DestinationLength, kOptions>)(In(source.bytes),
                                                                      Out(destination.bytes));
    }
    Opaque(destination);
  }
}

using RootService = void(std::span<const Byte, 16>, std::span<Byte, 16>);

void Root(benchmark::State& state, BinaryField<16> operand) {
  BinaryField<16> result{};
  for (auto _ : state) {
    Opaque(operand);
    RealCall<RootService>(SquareRoot)(In(operand.bytes), Out(result.bytes));
    Opaque(result);
  }
}

// Operands of every size: 1024 of them, their bit lengths drawn uniformly from
// 1 to 127 and their other bits at random, from a fixed seed (splitmix64), so
// that every run times the same mix. The root is taken of each in turn.
void RootOfRandom(benchmark::State& state) {
  constexpr std::size_t kCount = 1024;
  std::array<BinaryField<16>, kCount> operands{};
  std::uint64_t seed = 0x5175617265526f6f;
  const auto next_random = [&seed] {
    std::uint64_t z = seed += 0x9e3779b97f4a7c15;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
    z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
    return z ^ (z >> 31);
  };
  for (BinaryField<16>& operand : operands) {
    const auto bits = static_cast<unsigned>(next_random() % 127 + 1);
    UInt128 value = MakeUInt128(next_random(), next_random());
    value = (value >> (128 - bits)) | (UInt128{1} << (bits - 1));
    operand = Field<16>(LowLimb(value), HighLimb(value));
  }
  BinaryField<16> result{};
  std::size_t next = 0;
  for (auto _ : state) {
    BinaryField<16>& operand = operands[next];
    next = (next + 1) % kCount;
    Opaque(operand);
    RealCall<RootService>(SquareRoot)(In(operand.bytes), Out(result.bytes));
    Opaque(result);
  }
}

// Test 12's step: widen 64 to 19 places, take the root, round it back.
void RootOf64(benchmark::State& state) {
  BinaryField<2> base = Field<2>(64);
  BinaryField<16> widened{};
  BinaryField<16> root{};
  BinaryField<2> result{};
  for (auto _ : state) {
    Opaque(base);
    RealCall(MoveFixed<2, 16, MoveOptions{.signedness = Signedness::kSigned, .shift = 19}>)(
        In(base.bytes), Out(widened.bytes));
    RealCall<RootService>(SquareRoot)(In(widened.bytes), Out(root.bytes));
    RealCall(RoundFixed<16, 2, RoundOptions{.dropped_places = 19}>)(In(root.bytes),
                                                                    Out(result.bytes));
    Opaque(result);
  }
}

// Hand-written code for exactly the shapes the operations call: the
// yardstick for the services, run under the same conditions so that each
// service's cost can be read as a ratio to it on any machine.
namespace reference {

using benchmk::reference::LoadLittle128;
using benchmk::reference::StoreLittle128;

[[gnu::noinline]] void AddPacked3to5(const Byte* source, Byte* destination) {
  std::uint64_t a = std::uint64_t{destination[0]} << 32 | std::uint64_t{destination[1]} << 24 |
                    std::uint64_t{destination[2]} << 16 | std::uint64_t{destination[3]} << 8 |
                    destination[4];
  std::uint64_t b = std::uint64_t{source[0]} << 16 | std::uint64_t{source[1]} << 8 | source[2];
  const bool a_negative = IsNegativeSign(static_cast<unsigned>(a & 0xF));
  const bool b_negative = IsNegativeSign(static_cast<unsigned>(b & 0xF));
  a >>= 4;
  b >>= 4;
  const auto add = [](std::uint64_t x, std::uint64_t y) {
    const std::uint64_t biased = x + 0x0666666666666666;
    const std::uint64_t sum = biased + y;
    const std::uint64_t no_carry = ~(sum ^ biased ^ y) & 0x1111111111111110;
    return sum - ((no_carry >> 2) | (no_carry >> 3));
  };
  constexpr std::uint64_t kMask = (std::uint64_t{1} << 36) - 1;
  std::uint64_t digits;
  bool negative;
  if (a_negative == b_negative) {
    digits = add(a, b) & kMask;
    negative = a_negative;
  } else {
    const std::uint64_t sum = add(a, 0x999999999 - b);
    if (sum >> 36) {
      digits = add(sum & kMask, 1);
      negative = a_negative;
    } else {
      digits = 0x999999999 - sum;
      negative = !a_negative && digits != 0;
    }
  }
  const std::uint64_t field = digits << 4 | (negative ? 0xD : 0xC);
  destination[0] = static_cast<Byte>(field >> 32);
  destination[1] = static_cast<Byte>(field >> 24);
  destination[2] = static_cast<Byte>(field >> 16);
  destination[3] = static_cast<Byte>(field >> 8);
  destination[4] = static_cast<Byte>(field);
}

[[gnu::noinline]] void DivideBinary8by4to4(const Byte* dividend, const Byte* divisor,
                                           Byte* quotient) {
  const auto a = LoadLittleEndian<std::uint64_t>(dividend);
  const auto b = LoadLittleEndian<std::uint32_t>(divisor);
  const std::uint32_t q = b ? static_cast<std::uint32_t>(a / b) : 0;
  StoreLittleEndian(quotient, q);
}

[[gnu::noinline]] void MoveBinary4to8shift2(const Byte* source, Byte* destination) {
  const auto v = LoadLittleEndian<std::uint32_t>(source);
  const std::uint64_t w = std::uint64_t{v} * 100;
  StoreLittleEndian(destination, w);
}

[[gnu::noinline]] void MoveBinary4to4limit5(const Byte* source, Byte* destination) {
  auto v = LoadLittleEndian<std::uint32_t>(source);
  v %= 100000;
  StoreLittleEndian(destination, v);
}

[[gnu::noinline]] void MoveBinary2to16shift19(const Byte* source, Byte* destination) {
  const auto v = static_cast<std::int16_t>(LoadLittleEndian<std::uint16_t>(source));
  const auto w = static_cast<Int128>(v) * static_cast<Int128>(10'000'000'000'000'000'000u);
  StoreLittle128(destination, static_cast<UInt128>(w));
}

[[gnu::noinline]] void MoveRounded16to2drop19(const Byte* source, Byte* destination) {
  const UInt128 a = LoadLittle128(source);
  const bool negative = static_cast<Int128>(a) < 0;
  const UInt128 m = negative ? 0 - a : a;
  std::uint64_t r;
  std::uint64_t q = DivideLimb(HighLimb(m), LowLimb(m), 10'000'000'000'000'000'000u, r);
  q += r >= 5'000'000'000'000'000'000u ? 1 : 0;
  const auto result = static_cast<std::uint16_t>(negative ? 0 - q : q);
  StoreLittleEndian(destination, result);
}

}  // namespace reference

// The loop of every reference benchmark, as in the services' benchmarks:
// `inputs` opaque before each call, `output` after it.
template <typename Call, typename Output, typename... Inputs>
void TimeReference(benchmark::State& state, Call call, Output& output, Inputs&... inputs) {
  for (auto _ : state) {
    Opaque(inputs...);
    call();
    Opaque(output);
  }
}

// Each benchmark under a fixed name, the service and its shape, so that runs
// can be compared.
// The shapes the operations call are timed on both faces: NAME on fixed
// lengths, as the operations call them, and NAME/general through the
// general service.
template <typename Benchmark>
void RegisterBothFaces(const std::string& name, Benchmark benchmark) {
  benchmark::RegisterBenchmark(name.c_str(),
                               [=](benchmark::State& state) { benchmark(state, Face::kFixed); });
  benchmark::RegisterBenchmark((name + "/general").c_str(),
                               [=](benchmark::State& state) { benchmark(state, Face::kGeneral); });
}

constexpr auto kUnsigned = Signedness::kUnsigned;
constexpr auto kSigned = Signedness::kSigned;

const bool kRegistered = [] {
  using benchmark::RegisterBenchmark;
  using benchmark::State;
  // +456 into +0, 4 digits into 8 (test 7).
  RegisterBothFaces("AddPacked/3to5", [](State& state, Face face) {
    Add(state, face, PackedDecimal<3>{{0x00, 0x45, 0x6C}},
        PackedDecimal<5>{{0x00, 0x00, 0x00, 0x00, 0x0C}});
  });
  // 31 digits, opposite signs.
  RegisterBenchmark("AddPacked/long", [](State& state) {
    Add(state, Face::kGeneral,
        PackedDecimal<16>{{0x12, 0x34, 0x56, 0x78, 0x90, 0x12, 0x34, 0x56, 0x78, 0x90, 0x12, 0x34,
                           0x56, 0x78, 0x90, 0x1D}},
        PackedDecimal<16>{{0x98, 0x76, 0x54, 0x32, 0x10, 0x98, 0x76, 0x54, 0x32, 0x10, 0x98, 0x76,
                           0x54, 0x32, 0x10, 0x9C}});
  });
  // 12,345,670,000 / 765,432,100 (test 8).
  RegisterBothFaces("DivideBinary/8by4to4", [](State& state, Face face) {
    Divide<8, 4, 4, DivideOptions{.signedness = kUnsigned, .rounding = Rounding::kTruncated}>(
        state, face, Field<8>(12'345'670'000), Field<4>(765'432'100));
  });
  // A 16-byte dividend by a divisor of more than one limb.
  RegisterBenchmark("DivideBinary/long", [](State& state) {
    Divide<16, 16, 16, DivideOptions{.signedness = kSigned, .rounding = Rounding::kRounded}>(
        state, Face::kGeneral, Field<16>(0x42b64e76714244cb, 0x800000000000029d),
        Field<16>(0xcd91668ea61d2086, 0x51b264));
  });
  // A table element widened by two places (test 8).
  RegisterBothFaces("MoveBinary/4to8shift2", [](State& state, Face face) {
    Move<4, 8, MoveOptions{.signedness = kUnsigned, .shift = 2}>(state, face,
                                                                 Field<4>(123'456'700));
  });
  // The character counter cut to 5 digits in place (test 10).
  RegisterBothFaces("MoveBinary/4to4limit5",
                    [](State& state, Face face) { MoveInPlace(state, face, Field<4>(20'000)); });
  // The base widened to 19 places (test 12).
  RegisterBothFaces("MoveBinary/2to16shift19", [](State& state, Face face) {
    Move<2, 16, MoveOptions{.signedness = kSigned, .shift = 19}>(state, face, Field<2>(64));
  });
  // A negative 16-byte value shifted 19 places into 24 bytes, cut to 38 digits.
  RegisterBenchmark("MoveBinary/long", [](State& state) {
    Move<16, 16, MoveOptions{.signedness = kSigned, .shift = 19, .digit_limit = 38}>(
        state, Face::kGeneral, Field<16>(0x3c8c1f11b1c0f52e, 0xfffffffe7116f009));
  });
  // The root 8.0000000000000000076 back to an integer (test 12).
  RegisterBothFaces("MoveRounded/16to2drop19", [](State& state, Face face) {
    Round<16, 2, RoundOptions{.dropped_places = 19}>(state, face,
                                                     Field<16>(0x563918244f40004c, 0x4));
  });
  // A negative 16-byte value, 38 places dropped.
  RegisterBenchmark("MoveRounded/long", [](State& state) {
    Round<16, 16, RoundOptions{.dropped_places = 38}>(
        state, Face::kGeneral, Field<16>(0x42b64e76714244cb, 0x800000000000029d));
  });
  RegisterBenchmark("SquareRoot/64",
                    [](State& state) { Root(state, Field<16>(0xb1c8c1227a000000, 0x22)); });
  // The largest operand but a few.
  RegisterBenchmark("SquareRoot/long", [](State& state) {
    Root(state, Field<16>(0xfffffffffffffffa, 0x7fffffffffffffff));
  });
  RegisterBenchmark("SquareRoot/random", RootOfRandom);
  RegisterBenchmark("RootOf64", RootOf64);

  RegisterBenchmark("Reference/AddPacked/3to5", [](State& state) {
    PackedDecimal<3> addend{{0x00, 0x45, 0x6C}};
    PackedDecimal<5> total{{0x00, 0x00, 0x00, 0x00, 0x0C}};
    TimeReference(
        state, [&] { reference::AddPacked3to5(addend.bytes, total.bytes); }, total, addend, total);
  });
  RegisterBenchmark("Reference/DivideBinary/8by4to4", [](State& state) {
    auto dividend = Field<8>(12'345'670'000);
    auto divisor = Field<4>(765'432'100);
    BinaryField<4> quotient{};
    TimeReference(
        state,
        [&] { reference::DivideBinary8by4to4(dividend.bytes, divisor.bytes, quotient.bytes); },
        quotient, dividend, divisor);
  });
  RegisterBenchmark("Reference/MoveBinary/4to8shift2", [](State& state) {
    auto source = Field<4>(123'456'700);
    BinaryField<8> destination{};
    TimeReference(
        state, [&] { reference::MoveBinary4to8shift2(source.bytes, destination.bytes); },
        destination, source);
  });
  RegisterBenchmark("Reference/MoveBinary/4to4limit5", [](State& state) {
    auto count = Field<4>(20'000);
    TimeReference(
        state, [&] { reference::MoveBinary4to4limit5(count.bytes, count.bytes); }, count, count);
  });
  RegisterBenchmark("Reference/MoveBinary/2to16shift19", [](State& state) {
    auto source = Field<2>(64);
    BinaryField<16> destination{};
    TimeReference(
        state, [&] { reference::MoveBinary2to16shift19(source.bytes, destination.bytes); },
        destination, source);
  });
  RegisterBenchmark("Reference/MoveRounded/16to2drop19", [](State& state) {
    auto source = Field<16>(0x563918244f40004c, 0x4);
    BinaryField<2> destination{};
    TimeReference(
        state, [&] { reference::MoveRounded16to2drop19(source.bytes, destination.bytes); },
        destination, source);
  });
  // Beside the service's SquareRoot/64, the same operand: the exact root in
  // integer arithmetic, and with the floating-point unit's root.
  RegisterBenchmark("Reference/IntegerSquareRoot/64", [](State& state) {
    auto operand = Field<16>(0xb1c8c1227a000000, 0x22);
    BinaryField<16> root{};
    TimeReference(
        state,
        [&] { benchmk::reference::IntegerSquareRootWidenedHalfword(operand.bytes, root.bytes); },
        root, operand);
  });
  RegisterBenchmark("Reference/SquareRoot/64", [](State& state) {
    auto operand = Field<16>(0xb1c8c1227a000000, 0x22);
    BinaryField<16> root{};
    TimeReference(
        state, [&] { benchmk::reference::SquareRootWidenedHalfword(operand.bytes, root.bytes); },
        root, operand);
  });
  return true;
}();

}  // namespace
