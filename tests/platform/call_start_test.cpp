// Finding the first byte of a call from its return point, for every call form
// that can lead to a run-time error.
#include "platform/call_start.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace benchmk::platform {
namespace {

struct Case {
  const char* form;
  std::vector<std::uint8_t> call;  // the instruction that ends at the return point
  std::size_t length;              // 0: no call ends there
};

// The bytes laid out as code: no-ops before the instruction, which ends at the
// end of the area, so a decoder reading too far would leave it.
struct Code {
  explicit Code(const std::vector<std::uint8_t>& call) : bytes(16, 0x90) {
    bytes.insert(bytes.end(), call.begin(), call.end());
  }
  const std::uint8_t* begin() const { return bytes.data(); }
  const std::uint8_t* end() const { return bytes.data() + bytes.size(); }
  CodeRange range() const {
    return {reinterpret_cast<std::uintptr_t>(begin()), reinterpret_cast<std::uintptr_t>(end())};
  }
  std::vector<std::uint8_t> bytes;
};

TEST(CallStart, X86CallsOfEveryForm) {
  const Case cases[] = {
      // A direct call 8 bytes back into the code; one far outside it is no call.
      {"call rel32", {0xE8, 0xF8, 0xFF, 0xFF, 0xFF}, 5},
      {"call rel32 outside the code", {0xE8, 0x00, 0x00, 0x00, 0x40}, 0},
      {"call *%rbp", {0xFF, 0xD5}, 2},
      {"call *%r12", {0x41, 0xFF, 0xD4}, 3},
      {"call *(%rax)", {0xFF, 0x10}, 2},
      {"call *0x8(%rax)", {0xFF, 0x50, 0x08}, 3},
      {"call *0x8(%rsp)", {0xFF, 0x54, 0x24, 0x08}, 4},
      {"call *0x8(%r12)", {0x41, 0xFF, 0x54, 0x24, 0x08}, 5},
      {"call *0x100(%rax)", {0xFF, 0x90, 0x00, 0x01, 0x00, 0x00}, 6},
      {"call *disp(%rip)", {0xFF, 0x15, 0x10, 0x20, 0x00, 0x00}, 6},
      {"call *disp(,%rax,8)", {0xFF, 0x14, 0xC5, 0x00, 0x10, 0x00, 0x00}, 7},
      {"call *0x100(%rsp)", {0xFF, 0x94, 0x24, 0x00, 0x01, 0x00, 0x00}, 7},
      {"jmp *%rax (not a call)", {0xFF, 0xE0}, 0},
      {"mov %rax,%rdi", {0x48, 0x89, 0xC7}, 0},
  };
  for (const Case& c : cases) {
    const Code code(c.call);
    EXPECT_EQ(X86CallLength(code.begin(), code.end(), code.range()), c.length) << c.form;
  }
}

TEST(CallStart, S390CallsOfEveryForm) {
  const Case cases[] = {
      {"brasl", {0xC0, 0xE5, 0x00, 0x00, 0x01, 0x00}, 6},
      {"bras", {0xA7, 0xE5, 0x00, 0x10}, 4},
      {"bas", {0x4D, 0xE0, 0xF0, 0x00}, 4},
      {"basr", {0x0D, 0xE1}, 2},
      {"lgr (not a call)", {0xB9, 0x04, 0x00, 0x12}, 0},
  };
  for (const Case& c : cases) {
    const Code code(c.call);
    EXPECT_EQ(S390CallLength(code.begin(), code.end()), c.length) << c.form;
  }
}

// Only the program's code is read: a return point at its very start, or
// outside it, is placed by the usual call length without a look at memory.
TEST(CallStart, ReadsNothingOutsideTheProgramsCode) {
  const Code code({0xFF, 0xD5});
  const CodeRange nothing{0, 0};
  const auto end = reinterpret_cast<std::uintptr_t>(code.end());
  const std::uintptr_t usual = end - CallStart(code.end(), nothing);
  EXPECT_TRUE(usual == 5 || usual == 4 || usual == 1) << usual;
  const CodeRange just_the_call{end - 2, end};
  EXPECT_GE(CallStart(code.end(), just_the_call), end - 8);
#if defined(__x86_64__)
  EXPECT_EQ(CallStart(code.end(), just_the_call), end - 2);
#endif
}

}  // namespace
}  // namespace benchmk::platform
