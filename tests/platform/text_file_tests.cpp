// Reading text files: what a line keeps, how a number is read, the errors.

#include <string>
#include <vector>

#include "platform/io_result.h"
#include "platform/text_file.h"
#include "platform_test_machine.h"

namespace vel3::platform::testing {
namespace {

// Wraps a whole run around reading one file, so a test can compare plain lists of lines.
class TextFileTest : public PlatformTest {
 protected:
  // Reads every line of a file as ReadLine gives it, capacity 255.
  std::vector<std::string> LinesOf(std::string_view bytes) {
    WriteFile("lines.txt", bytes);
    std::vector<std::string> lines;
    Run([&] {
      TextFile f;
      OpenText(f, "lines.txt");
      // Asking before each read keeps a last line that has no line end, and adds no empty line
      // after a final CR LF.
      while (!TextEof(f)) {
        Str255 line;
        ReadLine(f, line);
        lines.emplace_back(line.text());
      }
      CloseText(f);
      // Fetched inside the run, because a pending result is gone once the run ends.
      EXPECT_EQ(FetchIoResult(), 0);
    });
    return lines;
  }
};

using Lines = std::vector<std::string>;

TEST_F(TextFileTest, LinesEndWithCrLfOrCrAloneAndALoneLfIsText) {
  EXPECT_EQ(LinesOf("one\r\ntwo\rthree\nfour\r\n"), (Lines{"one", "two", "three\nfour"}));
  // The first CR ends "a" by itself; the second, with its LF, ends an empty line.
  EXPECT_EQ(LinesOf("a\r\r\nb"), (Lines{"a", "", "b"}));
  // Only an LF directly after a CR belongs to the line end, so this one, before the CR, stays in
  // the text.
  EXPECT_EQ(LinesOf("a\n\rb\r\n"), (Lines{"a\n", "b"}));
  EXPECT_EQ(LinesOf("lf\nonly\n"), (Lines{"lf\nonly\n"}));
  EXPECT_EQ(LinesOf(""), Lines{});
}

TEST_F(TextFileTest, CtrlZEndsTheFileEvenWithBytesBehindIt) {
  // The literal is split because a hexadecimal escape takes every hex digit that follows it, and
  // "cd" would become part of the character.
  EXPECT_EQ(LinesOf("ab\x1A"
                    "cd\r\nef\r\n"),
            (Lines{"ab"}));
  EXPECT_EQ(LinesOf("ab\r\n\x1A\r\nmore"), (Lines{"ab"}));
  WriteFile("z.txt",
            "ab\x1A"
            "cd");
  Run([&] {
    TextFile f;
    OpenText(f, "z.txt");
    Str255 line;
    ReadLine(f, line);
    EXPECT_TRUE(TextEof(f));
    // Reading on does not step over the Ctrl-Z: the line is empty, the end still holds and no
    // error is set.
    ReadLine(f, line);
    EXPECT_EQ(line.text(), "");
    EXPECT_TRUE(TextEof(f));
    EXPECT_EQ(FetchIoResult(), 0);
  });
}

TEST_F(TextFileTest, ALineLongerThanTheCapacityGivesItsFirstCharacters) {
  const std::string forty = "0123456789012345678901234567890123456789";
  WriteFile("long.txt", forty + "\r\nnext\r\n" + std::string(300, 'w') + "\r\nlast");
  Run([&] {
    TextFile f;
    OpenText(f, "long.txt");
    Str30 title;
    ReadLine(f, title);
    EXPECT_EQ(title.text(), forty.substr(0, 30));
    Str255 line;
    // The limit of 2 applies although the string could hold more. The rest of "next" is dropped
    // with its line, so the following read starts at the w's.
    ReadLine(f, line, 2);
    EXPECT_EQ(line.text(), "ne");
    ReadLine(f, line);
    EXPECT_EQ(line.text(), std::string(255, 'w'));
    ReadLine(f, line);
    EXPECT_EQ(line.text(), "last");
    EXPECT_TRUE(TextEof(f));
    // At the end of the file a line read gives the empty string and no error.
    line = "stale";
    ReadLine(f, line);
    EXPECT_EQ(line.text(), "");
    EXPECT_EQ(FetchIoResult(), 0);
  });
}

// Only one LF goes with the CR, so the second LF in the file becomes the first character of the
// next line.
TEST_F(TextFileTest, SkipLinePassesTheLineAndOneLineFeedAfterItsCarriageReturn) {
  WriteFile("skip.txt", "first\r\n\nsecond\r\n");
  Run([&] {
    TextFile f;
    OpenText(f, "skip.txt");
    SkipLine(f);
    Str255 line;
    ReadLine(f, line);
    EXPECT_EQ(line.text(), "\nsecond");
  });
}

// Blanks and line ends before the number are skipped, and the token runs to the next blank, line
// end or Ctrl-Z. The whole token must be a number, so "12abc" fails while "12 and more text" gives
// 12. A $ marks hexadecimal: $1F is 16 + 15 = 31. Finding no token before the end gives 0 without
// an error, so a caller cannot tell that from a real 0 by the result alone.
TEST_F(TextFileTest, ReadIntegerTokens) {
  struct Case {
    std::string bytes;
    std::int32_t value;
    std::uint16_t io_result;
  };
  const Case cases[] = {
      {"42", 42, 0},
      {"\r\n42\r\n", 42, 0},
      {" \t\r\n\r\n  -17 words", -17, 0},
      {"$1F\r\n", 31, 0},
      {"12 and more text", 12, 0},
      {"12abc", 0, kIoInvalidNumber},
      {"words", 0, kIoInvalidNumber},
      {"\x15\x1C\r\nTitle\r\n", 0, kIoInvalidNumber},
      {"", 0, 0},
      {"\r\n\r\n   ", 0, 0},
      {"\x1A"
       "42",
       0, 0},
      {"4\x1A"
       "2",
       4, 0},
      {"99999999999", 0, kIoInvalidNumber},
      {std::string(30, '0') + "42", 42, 0},
      {"300", 300, 0},
  };
  for (const Case& c : cases) {
    WriteFile("n.txt", c.bytes);
    Run([&] {
      TextFile f;
      OpenText(f, "n.txt");
      EXPECT_EQ(ReadInteger(f), c.value) << '"' << c.bytes << '"';
      EXPECT_EQ(FetchIoResult(), c.io_result) << '"' << c.bytes << '"';
    });
  }
}

TEST_F(TextFileTest, ReadIntegerTakesAtMost32CharactersAndStaysOnItsLine) {
  WriteFile("t.txt", std::string(31, '0') + "42 rest\r\nnext\r\n");
  Run([&] {
    TextFile f;
    OpenText(f, "t.txt");
    // The 31 zeros and the "4" make up the 32 characters.
    EXPECT_EQ(ReadInteger(f), 4);
    // The 33rd character stays unread and is the next token.
    EXPECT_EQ(ReadInteger(f), 2);
    Str255 line;
    ReadLine(f, line);
    // Unlike a line read, ReadInteger leaves what follows the number, here from the space on.
    EXPECT_EQ(line.text(), " rest");
    ReadLine(f, line);
    EXPECT_EQ(line.text(), "next");
    EXPECT_EQ(FetchIoResult(), 0);
  });
}

// The 40 lines grow from 8 to 48 bytes with their line ends, 1130 bytes in all, so line ends fall
// at uneven offsets and a buffer's edge can fall inside a line.
TEST_F(TextFileTest, ReadsCrossTheBufferBoundary) {
  std::string bytes;
  Lines expected;
  for (int i = 0; i < 40; ++i) {
    expected.push_back("line " + std::to_string(i) + std::string(static_cast<std::size_t>(i), '.'));
    bytes += expected.back() + "\r\n";
  }
  EXPECT_EQ(LinesOf(bytes), expected);
}

TEST_F(TextFileTest, EveryOpenFailureGivesTheSystemsErrorNumber) {
  std::filesystem::create_directory(folder_ / "FOLDER");
  struct Case {
    std::string name;
    std::uint16_t io_result;
  };
  // The results tell apart a missing file (2), a missing folder on the way (3) and a name that is
  // itself a folder (5).
  for (const Case& c : {Case{"missing.dat", 2}, Case{"nodir\\x.dat", 3}, Case{"FOLDER", 5}}) {
    Run([&] {
      TextFile f;
      OpenText(f, Str255(c.name));
      EXPECT_EQ(f.state, FileState::kClosed);
      EXPECT_EQ(FetchIoResult(), c.io_result) << c.name;
    });
  }
}

TEST_F(TextFileTest, TooManyOpenFilesIsError4) {
  WriteFile("a.txt", "a");
  Run([&] {
    std::vector<TextFile> files(16);
    std::uint16_t result = 0;
    for (TextFile& f : files) {
      OpenText(f, "a.txt");
      // Fetched after each open, so the loop stops at the first failure. Fifteen files fit, and
      // the sixteenth gets the 4.
      result = FetchIoResult();
      if (result != 0)
        break;
    }
    EXPECT_EQ(result, 4);
  });
  // The end of that run closed what it left open.
  Run([&] {
    TextFile f;
    OpenText(f, "a.txt");
    EXPECT_EQ(FetchIoResult(), 0);
  });
}

TEST_F(TextFileTest, NamesAreMatchedWithoutRegardToCase) {
  WriteFile("Vel3.Dat", "intro\r\n");
  Run([&] {
    TextFile f;
    OpenText(f, "VEL3.DAT");
    Str255 line;
    ReadLine(f, line);
    EXPECT_EQ(line.text(), "intro");
    EXPECT_EQ(FetchIoResult(), 0);
  });
}

// Reads do nothing until the pending result is fetched, so a series of reads can be checked once
// at its end. The second open still works, and none of its file is used up: after the fetch, the
// first line read is "text".
TEST_F(TextFileTest, WhileAResultIsPendingNothingIsRead) {
  WriteFile("good.txt", "text\r\n7\r\n");
  Run([&] {
    TextFile missing;
    OpenText(missing, "missing.dat");
    TextFile good;
    OpenText(good, "good.txt");
    Str255 line = "stale";
    ReadLine(good, line);
    EXPECT_EQ(line.text(), "");
    EXPECT_EQ(ReadInteger(good), 0);
    SkipLine(good);
    // A pending result counts as the end of the file, which keeps a loop on TextEof from running
    // forever after a failure.
    EXPECT_TRUE(TextEof(good));
    // The first failure is the one that stays pending.
    EXPECT_EQ(FetchIoResult(), 2);
    ReadLine(good, line);
    EXPECT_EQ(line.text(), "text");
  });
}

TEST_F(TextFileTest, ReadingAClosedFileIsError103) {
  WriteFile("c.txt", "x\r\n");
  Run([&] {
    TextFile f;
    OpenText(f, "c.txt");
    CloseText(f);
    EXPECT_EQ(FetchIoResult(), 0);
    Str255 line;
    ReadLine(f, line);
    EXPECT_EQ(FetchIoResult(), kIoFileNotOpen);
    // Closing a second time is reported in the same way as reading a closed file.
    CloseText(f);
    EXPECT_EQ(FetchIoResult(), kIoFileNotOpen);
  });
}

TEST_F(TextFileTest, TheNameIsBoundUpTo79Characters) {
  Run([&] {
    TextFile f;
    OpenText(f, Str255(std::string(100, 'n')));
    // The name is cut when it is bound, before the open has succeeded, so even a failed open
    // leaves 79 of the 100 characters.
    EXPECT_EQ(f.name.length(), 79);
    EXPECT_NE(FetchIoResult(), 0);
  });
}

}  // namespace
}  // namespace vel3::platform::testing
