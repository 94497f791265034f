// The space scans (the portable one and, where the build has it, the SSE2 one)
// and the block copy, on characters that end where readable memory ends: a
// read past the end stops the test.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "operations/text_blocks.h"

namespace benchmk::operations {
namespace {

// Two pages, the second neither readable nor writable; Tail(n) gives the
// last n bytes of the first.
class PageEnd {
 public:
#ifdef _WIN32
  PageEnd() : page_(PageSize()) {
    void* pages = ::VirtualAlloc(nullptr, 2 * page_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (pages == nullptr) throw std::runtime_error("VirtualAlloc failed");
    base_ = static_cast<char*>(pages);
    DWORD previous = 0;
    if (::VirtualProtect(base_ + page_, page_, PAGE_NOACCESS, &previous) == 0) {
      throw std::runtime_error("VirtualProtect failed");
    }
  }
  ~PageEnd() { ::VirtualFree(base_, 0, MEM_RELEASE); }
#else
  PageEnd() : page_(static_cast<std::size_t>(sysconf(_SC_PAGESIZE))) {
    void* pages =
        mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) throw std::runtime_error("mmap failed");
    base_ = static_cast<char*>(pages);
    if (mprotect(base_ + page_, page_, PROT_NONE) != 0) throw std::runtime_error("mprotect failed");
  }
  ~PageEnd() { munmap(base_, 2 * page_); }
#endif
  PageEnd(const PageEnd&) = delete;
  PageEnd& operator=(const PageEnd&) = delete;

  char* Tail(std::size_t length) { return base_ + page_ - length; }

 private:
#ifdef _WIN32
  static std::size_t PageSize() {
    SYSTEM_INFO system{};
    ::GetSystemInfo(&system);
    return system.dwPageSize;
  }
#endif
  std::size_t page_;
  char* base_;
};

// Characters that are not spaces but differ from one by a bit or a borrow.
constexpr std::string_view kNotSpaces{"a!\xA0\x1F\0~Z\xA1\x60\xFF", 10};

// `length` characters without a space, then a space at `space` (if below
// length) and further spaces and near-spaces after it.
std::string Text(std::size_t length, std::size_t space) {
  std::string text;
  for (std::size_t i = 0; i < length; ++i) {
    if (i < space) {
      text += kNotSpaces[i % kNotSpaces.size()];
    } else {
      text += (i - space) % 3 == 1 ? '!' : ' ';
    }
  }
  return text;
}

struct Scan {
  const char* name;
  std::size_t (*first_space)(const char*, std::size_t);
};

const std::vector<Scan>& Scans() {
  static const std::vector<Scan> scans = {
    {"portable", FirstSpacePortable},
#if defined(__SSE2__)
    {"sse2", FirstSpaceSse2},
#endif
    {"as built", FirstSpace},
  };
  return scans;
}

std::vector<std::size_t> Lengths() {
  std::vector<std::size_t> lengths;
  for (std::size_t length = 0; length <= 40; ++length) lengths.push_back(length);
  for (std::size_t length = 120; length <= 140; ++length) lengths.push_back(length);
  return lengths;
}

TEST(FirstSpace, EveryPositionAndNoneWithoutReadingPastTheEnd) {
  PageEnd memory;
  for (const Scan& scan : Scans()) {
    SCOPED_TRACE(scan.name);
    for (const std::size_t length : Lengths()) {
      // space == length: none in the field.
      for (std::size_t space = 0; space <= length; ++space) {
        const std::string text = Text(length, space);
        char* chars = memory.Tail(length);
        text.copy(chars, length);
        ASSERT_EQ(scan.first_space(chars, length), space) << "length " << length;
      }
    }
  }
}

TEST(FirstSpace, InTheFirst16EveryPositionAndNone) {
  PageEnd memory;
  // space == 16: none among the 16; the text goes on with spaces after them.
  for (std::size_t space = 0; space <= 16; ++space) {
    SCOPED_TRACE(space);
    const std::string text = Text(17, space);
    char* chars = memory.Tail(16);
    text.copy(chars, 16);
    EXPECT_EQ(FirstSpaceIn16(chars), space);
  }
}

TEST(FirstSpace, SpacesBeyondTheLengthAreNotSeen) {
  // The bytes after the field are spaces; the field itself has none.
  const std::string text = Text(140, 140) + std::string(32, ' ');
  for (const Scan& scan : Scans()) {
    SCOPED_TRACE(scan.name);
    for (const std::size_t length : Lengths()) {
      EXPECT_EQ(scan.first_space(text.data(), length), length) << "length " << length;
    }
  }
}

TEST(CopyBlock, WritesExactlyTheCountedBytes) {
  PageEnd memory;
  constexpr std::size_t kOffset = 3;  // where the block goes in the target
  constexpr std::size_t kTarget = 200;
  std::vector<std::size_t> counts = {127, 128, 129, 131, 132, 133, 150};
  for (std::size_t count = 0; count <= 70; ++count) counts.push_back(count);
  for (const std::size_t count : counts) {
    SCOPED_TRACE(count);
    std::string source;
    for (std::size_t i = 0; i < count; ++i) source += static_cast<char>('A' + i % 26);
    char* from = memory.Tail(count);  // a read past the block stops the test
    source.copy(from, count);
    std::string target(kTarget, '#');
    CopyBlock(target.data() + kOffset, from, count);
    const std::string expected =
        std::string(kOffset, '#') + source + std::string(kTarget - kOffset - count, '#');
    EXPECT_EQ(target, expected);
  }
}

TEST(FirstSpace, FindsTheFirstSpaceWhateverComesBeforeAndAfterIt) {
  struct Case {
    std::string text;
    std::size_t length;  // looked at; the text may go on after it
    std::size_t first;
  };
  const Case cases[] = {
      {"", 0, 0},
      {"ABCDEFGH", 8, 8},
      {"ABCDEFGHIJKLMNOPQ", 17, 17},
      // A character one above a space (0x21), or one above zero after the
      // space is taken out (0x01), just before the space: the word-wide
      // search must not take it for the space.
      {"ab! cdef", 8, 3},
      {"!!!!!!! ", 8, 7},
      {"\x01\x21\x01\x21 \x21\x01\x21", 8, 4},
      {"\x21 ", 2, 1},
      // Characters with the high bit set, one of them a space with it set (0xA0).
      {"\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0 ", 10, 9},
      {"\xFF\xDF\x80\x7F\x20\xE0\xA0\xA1", 8, 4},
      // Several spaces: the first counts.
      {"AB  CD  EF", 10, 2},
      {"        ", 8, 0},
      // A space just past the length is not looked at.
      {"ABCDEFGH IJ", 8, 8},
      {"ABCDEFGHIJK LMNOPQRS", 11, 11},
  };
  for (const Scan& scan : Scans()) {
    for (const Case& c : cases) {
      EXPECT_EQ(scan.first_space(c.text.data(), c.length), c.first)
          << scan.name << " \"" << c.text << '"';
    }
  }
}

}  // namespace
}  // namespace benchmk::operations
