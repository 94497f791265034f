// SquareRoot: result := the square root of operand, both 16-byte binary with
// 19 implied decimal places, exact to the last place (the whole contract is in
// decimal_arithmetic.h).
//
// The root of a value v with 19 implied places is the integer square root of
// R = v * 10^19, read again with 19 places. It is computed exactly (the
// largest x with x * x <= R), so a perfect square gives its root exactly and
// the root rounded to an integer is the true root rounded.
//
// Only integer arithmetic is used, and no division: the processor's
// floating-point unit plays no part in the result, and a few dependent
// multiplications are quicker than a double-precision root, its conversions
// and a division. Method: a tabled reciprocal root refined by Goldschmidt's
// coupled square-root iteration (R. E. Goldschmidt, "Applications of division
// by convergence", MSc thesis, MIT, 1964), finished by Karp and Markstein's
// last step (A. H. Karp and P. Markstein, "High-precision division and square
// root", ACM Transactions on Mathematical Software 23(4), 1997) on the full
// radicand and settled from the exact remainder.
//
// The steps: RootOfWidened, below, numbered beside the code that does them.
#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "console/run/stack_check.h"
#include "fields/binary_access.h"
#include "fields/decimal_arithmetic.h"
#include "fields/powers_of_ten.h"
#include "fields/wide_integer.h"

namespace benchmk::fields {

namespace {

constexpr std::size_t kOperandLength = kRootFieldLength;

// The pieces of step 2: piece p covers A in [p * 2^54, (p + 1) * 2^54), that
// is a in [p/1024, (p+1)/1024); u in [0, 1) is the position in the piece.
// Step 1 leaves R' in [2^126 * 10^19, 2^128 * 10^19), so A in [10^19 / 4, 10^19).
constexpr unsigned kPieceShift = 54;
constexpr std::size_t kFirstPiece = (PowerOfTen(kLimbDigits) / 4) >> kPieceShift;
constexpr std::size_t kPieces = ((PowerOfTen(kLimbDigits) - 1) >> kPieceShift) - kFirstPiece + 1;

// The reciprocal root is kept as the integer Y = 2^61 / sqrt(a), in
// (2^61, 2^62.5): below 2^63, so that it multiplies as a signed limb. On a
// piece, Y(u) = constant - slope * U + curvature * U2, with U = u * 2^32 and
// U2 = U * U / 2^32: the quadratic through the piece's ends and midpoint, its
// coefficients in units of 2^32, the constant kept already times 2^32.
struct ReciprocalRootPieces {
  std::array<std::uint64_t, kPieces> constant{};
  std::array<std::uint32_t, kPieces> slope{};
  std::array<std::uint32_t, kPieces> curvature{};
};

// The lower limb of upper:lower shifted right by bits, for bits below 64.
constexpr std::uint64_t ShiftRight(std::uint64_t upper, std::uint64_t lower, unsigned bits) {
  return (lower >> bits) | ((upper << 1) << (63 - bits));
}

// Step 3 takes this off x1 and y1 while they are at scales 2^64 and 2^61, so
// that they are never above sqrt(a) and 1/sqrt(a) (of the exact R'): the
// truncations before could leave them up to 2^-57.8 above (relative), at most
// 26 units there.
constexpr std::uint64_t kBias = 32;

// floor(sqrt(2^101 / node)) for a node of 2 to 2^11, on limbs alone, so that
// the table costs the compiler few steps on every machine: 2^101 / node by
// long division in 32-bit digits, then its root digit by digit, two bits of
// the radicand at a time. The root stays below 2^51 and the remainder below
// twice the root plus one.
consteval std::uint64_t ReciprocalRootAtNode(std::uint64_t node) {
  // 2^101 = 2^5 * (2^32)^3: the quotient's digits, most significant first.
  std::uint64_t radicand_high = 0, radicand_low = 0, carried = 0;
  for (int digit = 3; digit >= 0; --digit) {
    const std::uint64_t dividend = (carried << 32) | (digit == 3 ? 32 : 0);
    const std::uint64_t quotient = dividend / node;
    carried = dividend % node;
    if (digit >= 2) {
      radicand_high = radicand_high << 32 | quotient;
    } else {
      radicand_low = radicand_low << 32 | quotient;
    }
  }
  std::uint64_t root = 0, remainder = 0;
  for (int pair = 50; pair >= 0; --pair) {  // 2^101 / node < 2^101
    const std::uint64_t word = pair >= 32 ? radicand_high : radicand_low;
    remainder = remainder << 2 | ((word >> (2 * (pair % 32))) & 3);
    root <<= 1;
    if (remainder >= 2 * root + 1) {
      remainder -= 2 * root + 1;
      root += 1;
    }
  }
  return root;
}

consteval ReciprocalRootPieces ReciprocalRootTable() {
  // Y at A = node * 2^53 (the pieces' ends and midpoints) is
  // 2^93 / sqrt(node * 2^53) = sqrt(2^133 / node); taken in units of 2^16
  // (sqrt(2^101 / node)), so that the differences below lose nothing that the
  // coefficients keep. Every value is below 2^47.
  constexpr unsigned kNodeScale = 16;
  const auto in_units = [](std::uint64_t value) {  // of 2^32, rounded
    return static_cast<std::uint32_t>((value + (std::uint64_t{1} << (kNodeScale - 1))) >>
                                      kNodeScale);
  };
  ReciprocalRootPieces pieces;
  // Each piece's end is the next one's start: computed once.
  std::uint64_t start = ReciprocalRootAtNode(2 * kFirstPiece);
  for (std::size_t p = 0; p < kPieces; ++p) {
    const std::uint64_t node = 2 * (p + kFirstPiece);
    const std::uint64_t middle = ReciprocalRootAtNode(node + 1);
    const std::uint64_t end = ReciprocalRootAtNode(node + 2);
    pieces.constant[p] = std::uint64_t{in_units(start)} << 32;
    pieces.slope[p] = in_units(3 * start + end - 4 * middle);
    pieces.curvature[p] = in_units(2 * (start + end) - 4 * middle);
    start = end;
  }
  return pieces;
}
constexpr ReciprocalRootPieces kReciprocalRoot = ReciprocalRootTable();

// The bounds that step 2's arithmetic relies on: Y stays below 2^63 and no
// product overflows a limb.
static_assert([] {
  for (std::size_t p = 0; p < kPieces; ++p) {
    if (kReciprocalRoot.constant[p] >= (std::uint64_t{1} << 63) ||
        kReciprocalRoot.slope[p] >= (1u << 23) || kReciprocalRoot.curvature[p] >= (1u << 16)) {
      return false;
    }
  }
  return true;
}());

// The root of R = v * 10^19 for 0 < v < 2^127.
[[gnu::always_inline]] inline UInt128 RootOfWidened(UInt128 v) {
  // 1. Normalise: v * 4^k in [2^126, 2^128), so that R' = R * 4^k lies in
  //    [2^126 * 10^19, 2^128 * 10^19); its root x' is below 2^96, and
  //    x = x' >> k. Operands of every size come, so both limbs' leading
  //    zeros are counted at once and the one that counts is chosen with a
  //    mask, not a branch, as is the limb that leads. The count, made even
  //    and below 64, shifts each limb on its own: a 128-bit shift by a count
  //    not known to be below 64 is a double-limb shift and two selections.
  const std::uint64_t high = HighLimb(v), low = LowLimb(v);
  const std::uint64_t short_operand = std::uint64_t{0} - std::uint64_t{high == 0};  // a mask
  const std::uint64_t leading = high | (low & short_operand);
  const std::uint64_t trailing = low & ~short_operand;
  const auto zeros_high = static_cast<std::uint64_t>(std::countl_zero(high | 1));
  const auto zeros_low = static_cast<std::uint64_t>(std::countl_zero(low | 1));
  const auto within =
      static_cast<unsigned>(((zeros_high & ~short_operand) | (zeros_low & short_operand)) & 62);
  const std::uint64_t normal_high = (leading << within) | ((trailing >> 1) >> (63 - within));
  const std::uint64_t normal_low = trailing << within;
  const unsigned back = (within / 2) | static_cast<unsigned>(short_operand & 32);  // below 64
  //    R' = normal * 10^19 = R * 4^back (k = back). Its top limb A is a * 2^64
  //    with a in [0.135, 0.543); taken without the carry from below, one
  //    unit short at most, it serves steps 2 and 3; the exact limbs serve
  //    steps 4 and 5.
  const UInt128 high_product = MultiplyLimbs(normal_high, PowerOfTen(kLimbDigits));
  const UInt128 low_product = MultiplyLimbs(normal_low, PowerOfTen(kLimbDigits));
  const std::uint64_t top = HighLimb(high_product);
  const std::uint64_t middle = LowLimb(high_product) + HighLimb(low_product);
  const std::uint64_t upper = top + std::uint64_t{middle < HighLimb(low_product)};
  const UInt128 radicand_low = MakeUInt128(middle, LowLimb(low_product));

  // 2. First reciprocal root: y0 ~ 1/sqrt(a) from a quadratic on one of 418
  //    pieces of a's range, chosen by A's top 10 bits. Relative error below
  //    2^-27: the quadratic's own, at most h^3 max|f'''| / (72 sqrt(3)) / f
  //    for f = 1/sqrt and pieces of width h = 2^-10, and its coefficients'
  //    rounding.
  const std::size_t piece = static_cast<std::size_t>(top >> kPieceShift) - kFirstPiece;
  const std::uint64_t u = static_cast<std::uint32_t>(top >> (kPieceShift - 32));
  const std::uint64_t u2 = (u * u) >> 32;
  const std::uint64_t y0 = kReciprocalRoot.constant[piece] - kReciprocalRoot.slope[piece] * u +
                           kReciprocalRoot.curvature[piece] * u2;

  // 3. One coupled step: x0 = a * y0, d = x0 * y0 - 1, x1 = x0 (1 - d/2),
  //    y1 = y0 (1 - d/2). From y0's relative error e, theirs is -1.5 e^2
  //    (below 2^-53). x1 is kept to 52 bits and y1 to 55, both biased down:
  //    never above sqrt(a) and 1/sqrt(a), and less than 2^-50.4 below.
  //    Here x0 = a * y0 ~ sqrt(a) * 2^61. x0 * y0 ~ 2^122 (1 + d): its high
  //    limb is 2^58 (1 + d), and that times 2^8 is d * 2^66 modulo 2^64, a
  //    small signed limb. x1 is kept as sqrt(a) * 2^52, y1 as
  //    2^55 / sqrt(a): the scales that step 4 wants.
  const std::uint64_t x0 = HighLimb(MultiplyLimbs(top, y0));
  const auto d = static_cast<std::int64_t>(HighLimb(MultiplyLimbs(x0, y0)) << 8);
  const auto times_4d = [d](std::uint64_t value) {  // value * 4d, value < 2^63
    return static_cast<std::int64_t>((Int128{static_cast<std::int64_t>(value)} * d) >> 64);
  };
  const std::uint64_t x1 = ((x0 << 3) - kBias - static_cast<std::uint64_t>(times_4d(x0))) >> 12;
  const auto y1 = static_cast<std::uint64_t>(
      (static_cast<std::int64_t>(y0 - kBias) - (times_4d(y0) >> 3)) >> 6);

  // 4. Karp and Markstein's step: x2 = x1' + y1 (R' - x1'^2) / 2 with
  //    x1' = x1 * 2^44 ~ sqrt(R'). As x1' and y1 are both low, x2 is never
  //    above sqrt(R'); its error, below (2^-50.4)^2 relative (2^-5 in units
  //    of x'), and the truncations leave x2 > sqrt(R') - 1.04.
  //    x1 * 2^44 is never above sqrt(R'). Its remainder E = R' - x1^2 * 2^88
  //    is therefore not negative, and below 2^-49.4 R' < 2^142: E / 2^88, the
  //    part the correction needs, is the limb of R' from bit 88 less x1^2,
  //    both modulo 2^64. The correction E / (2 sqrt(R')) is that times
  //    y1 / 2^64.
  const std::uint64_t radicand_88 = (upper << 40) | (middle >> 24);
  const std::uint64_t remainder = radicand_88 - x1 * x1;
  assert(remainder < (std::uint64_t{1} << 54));
  //    Only x2 + 1 is formed: step 5 starts from it.
  const UInt128 next =
      MakeUInt128(x1 >> 20, x1 << 44) + (HighLimb(MultiplyLimbs(remainder, y1)) + 1);

  // 5. Settle: x2 <= x' <= x2 + 1, and x' is x2 when R' < (x2 + 1)^2.
  //    R' - (x2 + 1)^2 is below 2^98 in magnitude, so exact modulo 2^128; its
  //    sign bit is read, not branched on.
  assert(HighLimb(radicand_low - (next - 1) * (next - 1)) >> 63 == 0);
  const UInt128 root = next - (HighLimb(radicand_low - next * next) >> 63);

  // 6. Shift back: x = x' >> k, the root of R. (Shifting x2 back while
  //    the settling step runs, and adding its one where the bits shifted out
  //    were all ones, takes more instructions than it saves in waiting: with
  //    the calls overlapping in the processor, both count.)
  return MakeUInt128(HighLimb(root) >> back, ShiftRight(HighLimb(root), LowLimb(root), back));
}

// The service past its stack check and the operand's load, a function of
// its own: a leaf without the check's frame, to which SquareRoot jumps.
// SquareRoot/64 in benchmk_bench takes 7.1 ns so (g++ 12, link-time
// optimisation); 7.6 ns with the whole service in one function, where g++
// builds the computation around the check's frame, and 7.6 ns with the
// computation alone called and its root returned to SquareRoot to be stored.
// The load stays in SquareRoot: made here, at once after the jump, clang 14
// took 14.4 ns for RootOf64 (test 12's three calls, each reading what the
// one before wrote) where it takes 10.6 ns.
[[gnu::noinline]] void RootInto(UInt128 value, Byte* result) {
  // A positive operand is its own magnitude; a negative one leaves the
  // result alone, and a zero has the root zero.
  if (static_cast<Int128>(value) < 0) {
    return;
  }
  if (value == 0) {
    StoreLittle(result, kOperandLength, UInt128{0});
    return;
  }
  // The root is below 2^96: 12 significant bytes, the upper 4 zero.
  StoreLittle(result, kOperandLength, RootOfWidened(value));
}

}  // namespace

void SquareRoot(std::span<const Byte, kRootFieldLength> operand,
                std::span<Byte, kRootFieldLength> result) {
  console::StackCheck(kSquareRootWorkingStack);
  RootInto(LoadLittle<UInt128>(operand.data(), kOperandLength), result.data());
}

}  // namespace benchmk::fields
