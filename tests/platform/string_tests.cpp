// The fixed-capacity strings and the string routines.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <type_traits>

#include "platform/strings.h"

namespace vel3::platform {
namespace {

// Conversion between capacities cuts on the right without an error: 44 characters become 30 in a
// Str30, 26 become 20 in a Str20, and 300 become 255.
TEST(StrTest, AssigningALongerValueKeepsTheFirstCharacters) {
  const Str255 long_text(std::string(40, 'x') + "tail");
  const Str30 title = long_text;
  EXPECT_EQ(title.length(), 30);
  EXPECT_EQ(title.text(), std::string(30, 'x'));
  Str20 key;
  key = Str255("abcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(key.text(), "abcdefghijklmnopqrst");
  EXPECT_EQ(Str255(std::string(300, 'y')).length(), 255);
}

TEST(StrTest, KeepsControlBytesAndIsTriviallyCopyable) {
  const Str255 marker("\x15\x1C");
  EXPECT_EQ(marker.length(), 2);
  // Characters are indexed from 1, not 0.
  EXPECT_EQ(marker[1], 0x15);
  EXPECT_EQ(marker[2], 0x1C);
  // The explicit length 3 matters: taken as a C string, the text would end at the zero byte and
  // have length 1.
  EXPECT_EQ(Str255(std::string_view("a\0b", 3)).length(), 3);
  // Being trivially copyable is what lets code clear or copy these strings as raw bytes.
  static_assert(std::is_trivially_copyable_v<Str255>);
  // One byte beyond the 30 characters, with no padding, so the size in memory is capacity plus
  // one.
  static_assert(sizeof(Str30) == 31);
}

TEST(StrTest, AZeroedStringIsEmpty) {
  Str78 description = "something";
  std::memset(static_cast<void*>(&description), 0, sizeof description);
  EXPECT_EQ(description.length(), 0);
  EXPECT_EQ(description.text(), "");
}

// A capacity of zero or less gives the empty string and still replaces the old value.
TEST(StringRoutinesTest, AssignStrCutsToTheCapacity) {
  struct Case {
    std::string source;
    int capacity;
    std::string expected;
  };
  for (const Case& c : {Case{"abcdef", 3, "abc"}, Case{"abc", 30, "abc"}, Case{"abc", 0, ""},
                        Case{"abc", -1, ""}}) {
    Str255 destination = "old";
    AssignStr(destination, Str255(c.source), c.capacity);
    EXPECT_EQ(destination.text(), c.expected) << c.source << " " << c.capacity;
  }
  Str20 key;
  // Without a capacity argument the destination's own applies, so 25 characters are cut to the 20
  // of a Str20.
  AssignStr(key, std::string(25, 'k').c_str());
  EXPECT_EQ(key.length(), 20);
}

// The index counts from 1. One below 1 is treated as 1 and the count is not shortened for it:
// index 0 with count 2 gives "ab", not "a". A count running past the end stops there, and an index
// past the end or a count below 1 gives "".
TEST(StringRoutinesTest, CopyStr) {
  struct Case {
    std::string s;
    int index, count;
    std::string expected;
  };
  const Case cases[] = {
      {"abc", 0, 2, "ab"}, {"abc", 4, 1, ""},   {"abc", 1, 3, "abc"}, {"abc", 2, 5, "bc"},
      {"abc", 3, 1, "c"},  {"abc", -7, 1, "a"}, {"abc", 2, -1, ""},   {"abc", 2, 0, ""},
      {"", 1, 1, ""},      {"abc", 300, 1, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CopyStr(Str255(c.s), c.index, c.count).text(), c.expected)
        << c.s << " " << c.index << " " << c.count;
  }
}

TEST(StringRoutinesTest, ConcatStrCutsTo255) {
  EXPECT_EQ(ConcatStr("ab", "cd").text(), "abcd");
  EXPECT_EQ(ConcatStr("", "").text(), "");
  // 200 + 100 is 45 more than fits, so the last 45 characters of the second string are dropped.
  const Str255 joined = ConcatStr(Str255(std::string(200, 'a')), Str255(std::string(100, 'b')));
  EXPECT_EQ(joined.text(), std::string(200, 'a') + std::string(55, 'b'));
}

// An index below 1 inserts at the front, and one past the end appends. The cut to the capacity
// comes after the insertion: "xy" into "abc" at 2 makes "axybc", which capacity 3 reduces to
// "axy", so old text can be lost as well as new.
TEST(StringRoutinesTest, InsertStr) {
  struct Case {
    std::string source, s;
    int index, capacity;
    std::string expected;
  };
  const Case cases[] = {
      {"x", "abc", 9, 255, "abcx"}, {"x", "abc", 1, 255, "xabc"}, {"x", "abc", 0, 255, "xabc"},
      {"x", "abc", 2, 255, "axbc"}, {"x", "abc", 4, 255, "abcx"}, {"xy", "abc", 2, 3, "axy"},
      {"xy", "abc", 3, 4, "abxy"},  {"", "abc", 2, 255, "abc"},   {"xyz", "", 5, 2, "xy"},
  };
  for (const Case& c : cases) {
    Str255 s(c.s);
    InsertStr(Str255(c.source), s, c.index, c.capacity);
    EXPECT_EQ(s.text(), c.expected) << c.source << " into " << c.s << " at " << c.index;
  }
  Str<5> small = "abcd";
  // The capacity comes from the type: "abxyzcd" is cut to five characters.
  InsertStr("xyz", small, 3);
  EXPECT_EQ(small.text(), "abxyz");
}

// As in CopyStr, an index below 1 moves up to 1 with the count unchanged: -3 with count 2 removes
// "ab" and leaves "c". An index past the end or a count below 1 changes nothing.
TEST(StringRoutinesTest, DeleteStr) {
  struct Case {
    std::string s;
    int index, count;
    std::string expected;
  };
  const Case cases[] = {
      {"abc", 2, 5, "a"},     {"abc", 1, 1, "bc"},  {"abc", 2, 1, "ac"},  {"abc", 0, 1, "bc"},
      {"abc", -3, 2, "c"},    {"abc", 4, 1, "abc"}, {"abc", 2, 0, "abc"}, {"abc", 2, -1, "abc"},
      {"abc", 256, 1, "abc"}, {"abc", 1, 999, ""},  {"", 1, 1, ""},
  };
  for (const Case& c : cases) {
    Str255 s(c.s);
    DeleteStr(s, c.index, c.count);
    EXPECT_EQ(s.text(), c.expected) << c.s << " " << c.index << " " << c.count;
  }
  Str255 long_text(std::string(255, 'a'));
  // Index plus count would overflow an int here, so the end of the deleted part cannot be found by
  // simply adding them.
  DeleteStr(long_text, 2, INT32_MAX);
  EXPECT_EQ(long_text.text(), "a");
}

// Characters compare as unsigned bytes, so 0xFF sorts after "a" and "B" (66) before "a" (97). When
// one string begins the other, the shorter comes first, and a trailing space counts.
TEST(StringRoutinesTest, CompareStr) {
  struct Case {
    std::string a, b;
    int sign;
  };
  const Case cases[] = {
      {"abc", "abc", 0}, {"abc", "abd", -1},  {"abd", "abc", 1}, {"ab", "abc", -1},
      {"abc", "ab", 1},  {"", "", 0},         {"", "a", -1},     {"B", "a", -1},
      {"\xff", "a", 1},  {"EOS", "EOS ", -1},
  };
  for (const Case& c : cases) {
    const int result = CompareStr(Str255(c.a), Str255(c.b));
    // Only the sign is compared; the size of the result is left open.
    EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
  }
}

TEST(StringRoutinesTest, CharToStr) {
  EXPECT_EQ(CharToStr('q').text(), "q");
  // Zero is a character like any other: the string has length 1 and is not empty.
  EXPECT_EQ(CharToStr(0).length(), 1);
  EXPECT_EQ(CharToStr(0)[1], 0);
}

}  // namespace
}  // namespace vel3::platform
