// The top of the stack area as the strings above the entry frame show it, on
// strings laid out in a buffer that stands for the area and what lies beyond
// it; and which mark the build reads.
#include "platform/stack_top.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

namespace benchmk::platform {
namespace {

// A string of the layout: its first byte's offset and its length, without
// the terminating zero (its end lies at offset + length + 1).
struct Placed {
  std::size_t offset;
  std::size_t length;
};

// The entry frame lies at kFrame in the buffer, and the area holds at most
// kArea bytes above it: its top lies at offset kFrame + kArea or below.
constexpr std::size_t kFrame = 64;
constexpr std::size_t kArea = 256;
constexpr std::size_t kBuffer = 512;

// The offset of the top that TopRaisedToStrings gives for the strings, from
// a top at offset `top`.
std::size_t RaisedTopOffset(const std::vector<Placed>& strings, std::size_t top = kFrame) {
  std::string buffer(kBuffer, 'x');
  std::vector<const char*> list;
  for (const Placed& s : strings) {
    buffer[s.offset + s.length] = '\0';
    list.push_back(buffer.data() + s.offset);
  }
  list.push_back(nullptr);
  const auto base = reinterpret_cast<std::uintptr_t>(buffer.data());
  return TopRaisedToStrings(base + top, base + kFrame, kArea, list.data()) - base;
}

TEST(StackTop, RaisedToTheHighestEndOfTheStringsInTheArea) {
  struct Case {
    const char* what;
    std::vector<Placed> strings;
    std::size_t top;  // offset of the top before
    std::size_t expected;
  };
  const std::vector<Case> cases = {
      {"no string", {}, kFrame, kFrame},
      {"one string: the end past its zero", {{100, 9}}, kFrame, 110},
      {"an empty string", {{100, 0}}, kFrame, 101},
      {"the highest end, wherever it stands in the list",
       {{200, 4}, {100, 9}, {150, 20}},
       kFrame,
       205},
      {"a string below the entry frame", {{10, 5}}, kFrame, kFrame},
      {"a top already above the string", {{100, 9}}, 250, 250},
      {"a string that ends at the area's highest top", {{300, 19}}, kFrame, kFrame + kArea},
      {"a string that ends one byte beyond the area", {{300, 20}}, kFrame, kFrame},
      {"a string far beyond the area", {{450, 10}}, kFrame, kFrame},
      // Each string ends less than the area's size above the one before, but
      // the third ends beyond the area: the top stops at the second.
      {"strings stepping upwards beyond the area", {{100, 99}, {200, 99}, {300, 99}}, kFrame, 300},
      {"a string beyond the area before one in it", {{400, 50}, {120, 9}}, kFrame, 130},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RaisedTopOffset(c.strings, c.top), c.expected) << c.what;
  }
  EXPECT_EQ(TopRaisedToStrings(1000, 900, kArea, nullptr), 1000u) << "no list";
}

TEST(StackTop, LimitLiesTheAreaBelowTheTopRoundedUpToAPage) {
  struct Case {
    std::uintptr_t top, area, page, expected;
  };
  for (const Case c : {Case{0x7123, 0x1000, 0x1000, 0x7000}, Case{0x7000, 0x1000, 0x1000, 0x6000},
                       Case{0x7001, 0x1000, 0x1000, 0x7000}, Case{0x7123, 0x1000, 0, 0x6123},
                       Case{0x7123, 0x8000, 0x1000, 0}, Case{0x7123, 0x7123, 0, 0}}) {
    EXPECT_EQ(StackLimitBelow(c.top, c.area, c.page), c.expected)
        << std::hex << c.top << " less " << c.area << ", page " << c.page;
  }
}

const char* NameOf(StackTopMark mark) {
  switch (mark) {
    case StackTopMark::kProgramFileName:
      return "the program's file name (getauxval)";
    case StackTopMark::kHighestString:
      return "the highest argument or environment string (the POSIX fallback)";
    case StackTopMark::kThreadStackBounds:
      return "the thread's stack bounds";
  }
  return "an unknown mark";
}

// The build says what it reads; a build that asked for the POSIX calls alone
// must have compiled the fallback, and a build for a system that has its own
// mark must have found it.
TEST(StackTop, MarkInUseIsTheOneTheBuildAskedFor) {
  const StackTopMark mark = StackTopMarkInUse();
  std::cout << "the stack area's top is marked by " << NameOf(mark) << '\n';
  ::testing::Test::RecordProperty("stack_top_mark", NameOf(mark));
#if BENCHMK_ASKED_PORTABLE_PLATFORM
  EXPECT_EQ(mark, StackTopMark::kHighestString)
      << "the build asked for the POSIX fallback, but reads " << NameOf(mark);
#elif defined(_WIN32)
  EXPECT_EQ(mark, StackTopMark::kThreadStackBounds) << NameOf(mark);
#elif defined(__linux__) && defined(__GLIBC__)
  EXPECT_EQ(mark, StackTopMark::kProgramFileName)
      << "glibc has getauxval(AT_EXECFN), but the build reads " << NameOf(mark);
#endif
}

}  // namespace
}  // namespace benchmk::platform
