// Field contents for the tables of the field tests, written the way the cases
// are stated: binary values in decimal, packed fields in hexadecimal.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "fields/representations.h"

namespace benchmk::fields::test_support {

using Bytes = std::vector<Byte>;

// The two's complement of a decimal value ("-1,972" or "640,000"), `length`
// bytes, least significant first; separators are ignored. Computed byte by
// byte, independently of the services.
inline Bytes Binary(std::string_view decimal, std::size_t length) {
  Bytes bytes(length, 0);
  bool negative = false;
  for (const char c : decimal) {
    if (c == '-') negative = true;
    if (c < '0' || c > '9') continue;
    unsigned carry = static_cast<unsigned>(c - '0');
    for (Byte& b : bytes) {
      const unsigned next = b * 10u + carry;
      b = static_cast<Byte>(next & 0xFF);
      carry = next >> 8;
    }
  }
  if (negative) {
    unsigned carry = 1;
    for (Byte& b : bytes) {
      const unsigned next = static_cast<Byte>(~b) + carry;
      b = static_cast<Byte>(next & 0xFF);
      carry = next >> 8;
    }
  }
  return bytes;
}

// Bytes from hexadecimal in storage order, spaces ignored: "00 45 6C".
inline Bytes Hex(std::string_view hex) {
  Bytes bytes;
  std::string digits;
  for (const char c : hex) {
    if (c != ' ') digits += c;
  }
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
    bytes.push_back(static_cast<Byte>(std::stoul(digits.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

inline std::string HexOf(const Bytes& bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (const Byte b : bytes) {
    if (!text.empty()) text += ' ';
    text += kDigits[b >> 4];
    text += kDigits[b & 0xF];
  }
  return text;
}

}  // namespace benchmk::fields::test_support
