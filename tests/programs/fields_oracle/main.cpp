// Runs the field services on cases read from standard input, one per line,
// and prints each result field in hexadecimal, for the differential test.
//
//   MB <source> <destination> <signed 0|1> <shift> <digit limit>
//   MI <field> <signed 0|1> <shift> <digit limit>        (MoveBinary in place)
//   MR <source> <destination> <dropped places>
//   AP <source> <destination>
//   DB <dividend> <divisor> <quotient> <signed 0|1> <rounded 0|1>
//   SR <operand> <result>
//
// Fields are given as hex bytes in storage order; a destination's hex is its
// content before the call, and its length is the field's length. Every field
// sits between guard bytes; a call that changes a guard byte or an operand it
// only reads prints "outside" instead of its result.
#include <array>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "fields/decimal_arithmetic.h"
#include "fields/numeric_moves.h"

namespace {

using benchmk::fields::Byte;
using benchmk::fields::Rounding;
using benchmk::fields::Signedness;

constexpr std::size_t kGuard = 16;
constexpr std::size_t kMaxField = 32;
constexpr Byte kGuardByte = 0xA5;

class GuardedField {
 public:
  explicit GuardedField(const std::string& hex) {
    storage_.fill(kGuardByte);
    length_ = hex.size() / 2;
    if (length_ > kMaxField) length_ = kMaxField;
    for (std::size_t i = 0; i < length_; ++i) {
      storage_[kGuard + i] = static_cast<Byte>(std::stoul(hex.substr(2 * i, 2), nullptr, 16));
    }
    original_ = storage_;
  }
  Byte* bytes() { return storage_.data() + kGuard; }
  std::size_t length() const { return length_; }
  bool GuardsIntact() const {
    for (std::size_t i = 0; i < storage_.size(); ++i) {
      if ((i < kGuard || i >= kGuard + length_) && storage_[i] != kGuardByte) return false;
    }
    return true;
  }
  bool Unchanged() const { return storage_ == original_; }
  std::string Hex() const {
    std::string text;
    char pair[3];
    for (std::size_t i = 0; i < length_; ++i) {
      std::snprintf(pair, sizeof pair, "%02x", storage_[kGuard + i]);
      text += pair;
    }
    return text;
  }

 private:
  std::array<Byte, kGuard + kMaxField + kGuard> storage_{};
  std::array<Byte, kGuard + kMaxField + kGuard> original_{};
  std::size_t length_ = 0;
};

Signedness SignednessOf(int flag) { return flag ? Signedness::kSigned : Signedness::kUnsigned; }

// The result of one case: the written field, or "outside" when the call
// touched what it must not.
std::string RunCase(const std::string& line) {
  std::istringstream in(line);
  std::string kind;
  in >> kind;
  std::string a, b, c;
  int x = 0, y = 0, z = 0;
  if (kind == "MB") {
    in >> a >> b >> x >> y >> z;
    GuardedField source(a), destination(b);
    benchmk::fields::MoveBinary(source.bytes(), source.length(), destination.bytes(),
                                destination.length(), SignednessOf(x), y, z);
    if (!source.Unchanged() || !destination.GuardsIntact()) return "outside";
    return destination.Hex();
  }
  if (kind == "MI") {
    in >> a >> x >> y >> z;
    GuardedField field(a);
    benchmk::fields::MoveBinary(field.bytes(), field.length(), field.bytes(), field.length(),
                                SignednessOf(x), y, z);
    if (!field.GuardsIntact()) return "outside";
    return field.Hex();
  }
  if (kind == "MR") {
    in >> a >> b >> x;
    GuardedField source(a), destination(b);
    benchmk::fields::MoveRounded(source.bytes(), source.length(), destination.bytes(),
                                 destination.length(), x);
    if (!source.Unchanged() || !destination.GuardsIntact()) return "outside";
    return destination.Hex();
  }
  if (kind == "AP") {
    in >> a >> b;
    GuardedField source(a), destination(b);
    benchmk::fields::AddPacked(source.bytes(), source.length(), destination.bytes(),
                               destination.length());
    if (!source.Unchanged() || !destination.GuardsIntact()) return "outside";
    return destination.Hex();
  }
  if (kind == "DB") {
    in >> a >> b >> c >> x >> y;
    GuardedField dividend(a), divisor(b), quotient(c);
    benchmk::fields::DivideBinary(dividend.bytes(), dividend.length(), divisor.bytes(),
                                  divisor.length(), quotient.bytes(), quotient.length(),
                                  SignednessOf(x), y ? Rounding::kRounded : Rounding::kTruncated);
    if (!dividend.Unchanged() || !divisor.Unchanged() || !quotient.GuardsIntact()) {
      return "outside";
    }
    return quotient.Hex();
  }
  if (kind == "SR") {
    in >> a >> b;
    GuardedField operand(a), result(b);
    benchmk::fields::SquareRoot(operand.bytes(), result.bytes());
    if (!operand.Unchanged() || !result.GuardsIntact()) return "outside";
    return result.Hex();
  }
  return "unknown";
}

}  // namespace

int main() {
  std::ios::sync_with_stdio(false);
  std::string line;
  std::string output;
  while (std::getline(std::cin, line)) {
    if (line.empty()) continue;
    output += RunCase(line);
    output += '\n';
    if (output.size() > (1u << 16)) {
      std::cout << output;
      output.clear();
    }
  }
  std::cout << output << std::flush;
  return 0;
}
