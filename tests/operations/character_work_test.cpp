// The space replacement of test 9 and the joining of test 13 on other contents.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "operations/character_operations.h"
#include "operations/work_fields.h"

namespace benchmk::operations {
namespace {

TEST(SpaceReplacement, ReplacesEverySpaceInPlace) {
  struct Case {
    std::string_view before, after;
  };
  // The last rows hold bytes a word-wide search could take for spaces: a space
  // with its top bit set, the byte after a space in value, a zero byte.
  using namespace std::string_view_literals;
  for (const Case c :
       {Case{" 1 2", "0102"}, Case{"ABCD", "ABCD"}, Case{"    ", "0000"}, Case{"abc ", "abc0"},
        Case{" xyz", "0xyz"}, Case{" !\240 ", "0!\2400"}, Case{"\240!!!", "\240!!!"},
        Case{"\0 \1 "sv, "\0000\0010"sv}, Case{"!\37\41\140", "!\37\41\140"}}) {
    AlphanumericField<4> field{};
    c.before.copy(field.chars, 4);
    ReplaceSpacesByZeros(field);
    EXPECT_EQ(std::string_view(field.chars, 4), c.after) << c.before;
  }
}

using Field = AlphanumericField<kStringLength>;

Field Source(std::string_view text) {
  Field field;
  std::string padded(text);
  padded.resize(kStringLength, ' ');
  padded.copy(field.chars, kStringLength);
  return field;
}

// Lower-case letters, from `first` on, round the alphabet.
std::string Letters(std::size_t count, char first = 'a') {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    text += static_cast<char>('a' + (static_cast<std::size_t>(first - 'a') + i) % 26);
  }
  return text;
}

// The target, with guard bytes after it that the joining must not reach.
struct GuardedTarget {
  Field target;
  std::array<char, 32> guard;
};

TEST(Joining, CopiesPiecesUntilTheTargetIsFull) {
  const std::string full = Letters(132);
  const std::string of130 = Letters(130, 'k');
  const std::string of100 = Letters(100, 'c');
  const std::string of32 = Letters(32, 'p');
  struct Case {
    std::string_view name;
    std::array<std::string, 5> sources;
    std::string joined;  // the target's start; the rest keeps its previous '#'
  };
  const Case cases[] = {
      {"given sources", {"A", "B", "C", "D", "E"}, "ABCDE"},
      {"no space in the first source", {full, "B", "C", "D", "E"}, full},
      {"130 characters, then spaces", {of130, "B", "C", "D", "E"}, of130 + "BC"},
      {"first source begins with a space", {" A", "B", "C", "D", "E"}, "BCDE"},
      {"a piece fills the room exactly, then an empty one, then another",
       {of100, of32, " X", "D", "E"},
       of100 + of32},
      {"pieces of every copy width",
       {Letters(2), Letters(7), Letters(15), Letters(16), Letters(40)},
       Letters(2) + Letters(7) + Letters(15) + Letters(16) + Letters(40)},
      {"pieces at the edges of the copy widths",
       {Letters(3), Letters(4), Letters(8), Letters(17), Letters(33)},
       Letters(3) + Letters(4) + Letters(8) + Letters(17) + Letters(33)},
      {"a short piece cut at the end",
       {Letters(15), Letters(110), Letters(10, 'x'), "D", "E"},
       Letters(15) + Letters(110) + Letters(7, 'x')},
      {"short pieces after a long one",
       {Letters(20), "B", Letters(15), "D", Letters(16)},
       Letters(20) + "B" + Letters(15) + "D" + Letters(16)},
      {"a long piece cut at the end",
       {Letters(60), Letters(60), Letters(60, 'x'), "D", "E"},
       Letters(60) + Letters(60) + Letters(12, 'x')},
      {"all pieces empty", {"", " B", "", "", ""}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::array<Field, 5> sources;
    for (std::size_t i = 0; i < 5; ++i) sources[i] = Source(c.sources[i]);
    GuardedTarget out;
    std::fill(std::begin(out.target.chars), std::end(out.target.chars), '#');
    out.guard.fill('!');
    JoinPieces(sources, out.target);
    std::string expected = c.joined;
    expected.resize(kStringLength, '#');
    EXPECT_EQ(std::string_view(out.target.chars, kStringLength), expected);
    EXPECT_EQ(std::string_view(out.guard.data(), out.guard.size()), std::string(32, '!'));
  }
}

}  // namespace
}  // namespace benchmk::operations
