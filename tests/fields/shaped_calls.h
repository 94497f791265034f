// The field services' calls on fixed lengths (fields/field_shapes.h) made
// from lengths known only at run time, so that a table of cases, or the
// oracle, puts the same case to both faces of a service. Every length
// combination for which field_shapes.h has a way of its own is instantiated;
// any other goes to the general service, as a call of field_shapes.h would.
#pragma once

#include <cstddef>
#include <span>
#include <type_traits>
#include <utility>

#include "fields/decimal_arithmetic.h"
#include "fields/field_shapes.h"
#include "fields/numeric_moves.h"

namespace benchmk::fields::shaped {

// Calls `call` with std::integral_constant<std::size_t, length> when
// `length` is one of First to Last; returns whether it was.
template <std::size_t First, std::size_t Last, typename Call>
bool WithLengthIn(std::size_t length, Call&& call) {
  return [&]<std::size_t... Offsets>(std::index_sequence<Offsets...>) {
    return ((length == First + Offsets &&
             (call(std::integral_constant<std::size_t, First + Offsets>{}), true)) ||
            ...);
  }
  (std::make_index_sequence<Last - First + 1>{});
}

template <typename Length>
inline constexpr std::size_t kLength = std::remove_cvref_t<Length>::value;

template <typename Length>
FixedSource<kLength<Length>> Source(std::span<const Byte> bytes, Length) {
  return FixedSource<kLength<Length>>(bytes.data(), kLength<Length>);
}
template <typename Length>
FixedDestination<kLength<Length>> Target(std::span<Byte> bytes, Length) {
  return FixedDestination<kLength<Length>>(bytes.data(), kLength<Length>);
}

inline void MoveBinary(std::span<const Byte> source, std::span<Byte> destination,
                       MoveOptions options) {
  bool fixed = false;
  WithLengthIn<1, 8>(source.size(), [&](auto s) {
    fixed = WithLengthIn<1, 16>(destination.size(), [&](auto d) {
      fields::MoveBinary(Source(source, s), Target(destination, d), options);
    });
  });
  if (!fixed) fields::MoveBinary(source, destination, options);
}

inline void MoveRounded(std::span<const Byte> source, std::span<Byte> destination,
                        RoundOptions options) {
  bool fixed = false;
  WithLengthIn<1, 16>(source.size(), [&](auto s) {
    fixed = WithLengthIn<1, 8>(destination.size(), [&](auto d) {
      fields::MoveRounded(Source(source, s), Target(destination, d), options);
    });
  });
  if (!fixed) fields::MoveRounded(source, destination, options);
}

inline void DivideBinary(std::span<const Byte> dividend, std::span<const Byte> divisor,
                         std::span<Byte> quotient, DivideOptions options) {
  bool fixed = false;
  WithLengthIn<1, 8>(dividend.size(), [&](auto a) {
    WithLengthIn<1, 8>(divisor.size(), [&](auto b) {
      fixed = WithLengthIn<1, 8>(quotient.size(), [&](auto q) {
        fields::DivideBinary(Source(dividend, a), Source(divisor, b), Target(quotient, q), options);
      });
    });
  });
  if (!fixed) fields::DivideBinary(dividend, divisor, quotient, options);
}

inline void AddPacked(std::span<const Byte> source, std::span<Byte> destination) {
  bool fixed = false;
  WithLengthIn<1, 16>(source.size(), [&](auto s) {
    fixed = WithLengthIn<1, 8>(destination.size(), [&](auto d) {
      fields::AddPacked(Source(source, s), Target(destination, d));
    });
  });
  if (!fixed) fields::AddPacked(source, destination);
}

}  // namespace benchmk::fields::shaped
