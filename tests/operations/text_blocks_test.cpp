#include "operations/text_blocks.h"

#include <gtest/gtest.h>

#include <string>

namespace benchmk::operations {
namespace {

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
  for (const Case& c : cases) {
    EXPECT_EQ(FirstSpace(c.text.data(), c.length), c.first) << '"' << c.text << '"';
  }
}

TEST(FirstSpace, FindsASpaceAtEveryPositionOfEveryWord) {
  for (std::size_t length = 1; length <= 40; ++length) {
    for (std::size_t at = 0; at < length; ++at) {
      // '!' everywhere else: the character most easily confused with a space.
      std::string text(length, '!');
      text[at] = ' ';
      EXPECT_EQ(FirstSpace(text.data(), length), at) << length << " " << at;
    }
  }
}

}  // namespace
}  // namespace benchmk::operations
