/*
 * Writes small index files and checks what the two readers take from them: LoadSection lists the
 * titles and descriptions of a section, LoadEntry fetches title, author and length of one entry.
 * Both take their input from the global MagState and leave their results there, where the tests
 * read them after the run. An index holds a key line, then for an entry a marker line, title,
 * author, description and length, and "EOS" behind the last one. The readers walk these lines by
 * different rules, and several tests pin down where their results differ.
 */
#include "content/index_readers.h"

#include "magazine_test.h"
#include "shell/mag_state.h"

namespace vel3::magazine_tests {
namespace {

using shell::MagState;

// The first section of the worked example, and a second one behind it.
const std::string kWorkedExample =
    Section("intro", {{"Welcome aboard", "the editor", "what this issue holds", "40"},
                      {"Staff", "the editor", "who made this issue", "17"}}) +
    Section("arti", {{"First article", "a writer", "words", "25"}}) + Line("EOF");

// EntryLines has two meanings here: after LoadSection it is the number of entries listed, after
// LoadEntry the length read from the entry.
class IndexReaders : public ::testing::Test {
 protected:
  // LoadSection on its own, after every global was cleared; slot 3 is given
  // an earlier text first, as an earlier section would leave it.
  RunOutcome LoadSection(std::string_view key, int total) {
    MagazineRun run(folder_, "");
    // The inputs are set inside the callback because the run clears the globals first; set before
    // it, they would be lost. The results outlive the run, since MagState is global.
    return run.Run([&] {
      MagState.Titles[3] = "earlier title";
      MagState.Descriptions[3] = "earlier description";
      MagState.SectionKey = key;
      MagState.SectionTotal = static_cast<std::int16_t>(total);
      content::LoadSection();
    });
  }
  RunOutcome LoadEntry(std::string_view key, int selected) {
    MagazineRun run(folder_, "");
    return run.Run([&] {
      MagState.SectionKey = key;
      // Selected counts entries from 1.
      MagState.Selected = static_cast<std::int16_t>(selected);
      content::LoadEntry();
    });
  }
  void ExpectEntry(std::string_view title, std::string_view author, int lines) {
    EXPECT_EQ(MagState.EntryTitle.text(), title);
    EXPECT_EQ(MagState.EntryAuthor.text(), author);
    EXPECT_EQ(MagState.EntryLines, lines);
  }

  IssueFolder folder_;
};

TEST_F(IndexReaders, ReadTheWorkedExample) {
  folder_.WriteIndex(kWorkedExample);

  // The total asks for 3 entries but the section has 2, so "EOS" ends the list and slot 3 keeps
  // its earlier text.
  EXPECT_EQ(LoadSection("intro", 3).exit_code, 0);
  EXPECT_EQ(MagState.EntryLines, 2);
  EXPECT_EQ(MagState.Titles[1].text(), "Welcome aboard");
  EXPECT_EQ(MagState.Descriptions[1].text(), "what this issue holds");
  EXPECT_EQ(MagState.Titles[2].text(), "Staff");
  EXPECT_EQ(MagState.Descriptions[2].text(), "who made this issue");
  EXPECT_EQ(MagState.Titles[3].text(), "earlier title");
  EXPECT_EQ(MagState.Descriptions[3].text(), "earlier description");

  EXPECT_EQ(LoadEntry("intro", 2).exit_code, 0);
  ExpectEntry("Staff", "the editor", 17);
  // Counting runs on past "EOS" into the next section.
  EXPECT_EQ(LoadEntry("intro", 3).exit_code, 0);
  ExpectEntry("First article", "a writer", 25);
}

TEST_F(IndexReaders, SlotsStartEmptyBeforeAnySectionFillsThem) {
  folder_.WriteIndex(kWorkedExample);
  MagazineRun run(folder_, "");
  run.Run([] {
    MagState.SectionKey = "intro";
    // One more than the section holds, so that slot 3 is never filled. No earlier text is planted
    // here, unlike in the helper.
    MagState.SectionTotal = 3;
    content::LoadSection();
  });
  EXPECT_EQ(MagState.Titles[3].length(), 0);
  EXPECT_EQ(MagState.Descriptions[3].length(), 0);
}

TEST_F(IndexReaders, StopAfterTheDescriptionOfTheLastEntryTheListOffers) {
  folder_.WriteIndex(Section(
      "intro", {{"T1", "A1", "D1", "1"}, {"T2", "A2", "D2", "2"}, {"T3", "A3", "D3", "3"}}));
  // The total is below the 3 entries present, so here the total ends the list and not "EOS".
  LoadSection("intro", 2);
  EXPECT_EQ(MagState.EntryLines, 2);
  EXPECT_EQ(MagState.Titles[2].text(), "T2");
  EXPECT_EQ(MagState.Titles[3].text(), "earlier title");
}

// A total outside 1-20 is never passed; were it, the list would still fill
// no slot past the twentieth.
TEST_F(IndexReaders, FillNoSlotPastTheTablesEnd) {
  // 25 entries are more than the table's 20 slots and more than the largest total tried, so the
  // list cannot end for want of entries.
  std::string index = Line("intro");
  for (int entry = 1; entry <= 25; ++entry) {
    index += Entry({"T" + std::to_string(entry), "A", "D", "1"});
  }
  folder_.WriteIndex(index + Line("EOS"));
  // A total of 0 or -1 does not stop the list before its first entry, and 21 lies past the last
  // slot; in all three cases the list ends at 20.
  for (const int total : {0, 21, -1}) {
    EXPECT_EQ(LoadSection("intro", total).exit_code, 0) << total;
    EXPECT_EQ(MagState.EntryLines, 20) << total;
    EXPECT_EQ(MagState.Titles[20].text(), "T20") << total;
  }
}

// Four of the five ways the two readers part; the fifth, the length line,
// follows.
TEST_F(IndexReaders, PartWaysWhereTheListAndTheEntryCountReadDifferently) {
  struct Case {
    const char* name;
    std::string index;
    int listed;                     // entries LoadSection reads, of 3
    std::string last_listed_title;  // Titles slot `listed`
    int selected;
    EntryLines entry;  // what LoadEntry then yields (the description is dropped)
  };
  // In the first case the list's key search stops at "EOF" and the list then reads the section
  // behind it, "packs", while the entry reader goes on to "intro". In the third, title T1 is
  // already stored and counted when its author line reads "EOS". In the last, the entry reader
  // takes the marker in the author line as the second entry: D1 becomes its title, 5 its author,
  // the real marker its dropped description, and 12 its length.
  const Case cases[] = {
      {"an EOF line before the key ends only the list's key search",
       Line("EOF") + Section("packs", {{"Pack", "P", "pack review", "5"}}) +
           Section("intro", {{"Intro", "I", "intro text", "6"}}),
       1,
       "Pack",
       1,
       {"Intro", "I", "", "6"}},
      {"too few entries end the list at EOS while the count runs on",
       Section("intro", {{"T1", "A1", "D1", "1"}, {"T2", "A2", "D2", "2"}}) +
           Section("arti", {{"Next", "N", "next section", "9"}}),
       2,
       "T2",
       3,
       {"Next", "N", "", "9"}},
      {"an author EOS ends the list but not the count",
       Section("intro", {{"T1", "EOS", "D1", "1"}, {"T2", "A2", "D2", "2"}}),
       1,
       "T1",
       2,
       {"T2", "A2", "", "2"}},
      // The second title is a number, so that the count, one line out of step,
      // still finds a length where it looks for one.
      {"a marker as an author is text to the list and a marker to the count",
       Section("intro", {{"T1", std::string(kMarker), "D1", "5"}, {"12", "A2", "D2", "7"}}),
       2,
       "12",
       2,
       {"D1", "5", "", "12"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder_.WriteIndex(c.index);
    EXPECT_EQ(LoadSection("intro", 3).exit_code, 0) << c.name;
    EXPECT_EQ(MagState.EntryLines, c.listed) << c.name;
    EXPECT_EQ(MagState.Titles[c.listed].text(), c.last_listed_title) << c.name;
    // No case lists a third entry, so the text planted in slot 3 must survive.
    EXPECT_EQ(MagState.Titles[3].text(), "earlier title") << c.name;
    EXPECT_EQ(LoadEntry("intro", c.selected).exit_code, 0) << c.name;
    // The length is kept as text in the case because EntryLines holds index lines; it is turned
    // into a number for the comparison.
    ExpectEntry(c.entry.title, c.entry.author, std::stoi(c.entry.length));
  }
}

TEST_F(IndexReaders, OnlyTheEntryReaderNeedsANumberAsTheLength) {
  folder_.WriteIndex(Section("intro", {{"T1", "A1", "D1", "many"}}));
  EXPECT_EQ(LoadSection("intro", 3).exit_code, 0);
  // The list counts the entry although its length line is no number.
  EXPECT_EQ(MagState.EntryLines, 1);
  const RunOutcome entry = LoadEntry("intro", 1);
  EXPECT_EQ(entry.exit_code, 106);
  EXPECT_EQ(entry.out.rfind("Runtime error 106 at ", 0), 0u) << entry.out;
}

TEST_F(IndexReaders, CutLongTitlesAuthorsAndDescriptions) {
  const std::string title(40, 't');
  const std::string author(35, 'a');
  const std::string description(100, 'd');
  folder_.WriteIndex(Section("intro", {{title, author, description, "3"}}));
  // The limits are 30 characters for a title or author and 78 for a description. The rest of a
  // long line is dropped and not taken as the next line: LoadEntry still finds the length 3 behind
  // them.
  LoadSection("intro", 3);
  EXPECT_EQ(MagState.Titles[1].text(), title.substr(0, 30));
  EXPECT_EQ(MagState.Descriptions[1].text(), description.substr(0, 78));
  LoadEntry("intro", 1);
  ExpectEntry(title.substr(0, 30), author.substr(0, 30), 3);
}

TEST_F(IndexReaders, ReadTheLengthAsANumberToken) {
  struct Case {
    std::string length_line;
    std::string after;  // the lines behind the entry
    int exit_code;
    int entry_lines;
  };
  // The number ends at a blank, so "12 more words" gives 12, but "12x" is an error. "$" starts a
  // hexadecimal number: $1F is 31. A value too large for 16 bits wraps, 65537 - 65536 = 1, while
  // 4294967296, which is 2 to the power of 32, is refused. At the end of the file the read gives 0
  // and no error.
  const Case cases[] = {
      {"12 more words", Line("EOS"), 0, 12},
      {"$1F", Line("EOS"), 0, 31},
      {"+8", Line("EOS"), 0, 8},
      {"300", Line("EOS"), 0, 300},
      {"65537", Line("EOS"), 0, 1},
      {"word", Line("EOS"), 106, 0},
      {"12x", Line("EOS"), 106, 0},
      {"4294967296", Line("EOS"), 106, 0},
      // An empty length line: the read passes line ends and the next marker
      // line to the next text.
      {"", Entry({"9", "A2", "D2", "2"}), 0, 9},
      {"", Entry({"T2", "A2", "D2", "2"}), 106, 0},
      {"", "", 0, 0},
  };
  for (const Case& c : cases) {
    // No "EOS" is added here, so an empty `after` lets the file end right behind the length line.
    folder_.WriteIndex(Line("intro") + Entry({"T1", "A1", "D1", c.length_line}) + c.after);
    const RunOutcome outcome = LoadEntry("intro", 1);
    EXPECT_EQ(outcome.exit_code, c.exit_code) << '"' << c.length_line << '"';
    // After an error only the exit code counts; entry_lines is not compared.
    if (c.exit_code == 0) {
      EXPECT_EQ(MagState.EntryLines, c.entry_lines) << '"' << c.length_line << '"';
    }
  }
}

TEST_F(IndexReaders, FindNothingWhereNoLineEqualsTheKey) {
  struct Case {
    const char* name;
    std::string index;
  };
  // A real entry stands behind the near-miss keys, so a comparison that ignored case or trailing
  // blanks would show up as T1.
  const std::string entries = Entry({"T1", "A1", "D1", "4"}) + Line("EOS");
  // A line feed alone ends no line, so the LF-only index is one long line that does not equal the
  // key.
  const Case cases[] = {
      {"the key as the last line", Section("arti", {{"A", "B", "C", "5"}}) + "intro\r\n"},
      {"LF-only line ends", "intro\n" + std::string(kMarker) + "\nT1\nA1\nD1\n4\nEOS\n"},
      {"the key in another case", "Intro\r\n" + entries},
      {"the key with a trailing blank", "intro \r\n" + entries},
      {"no such key", Section("arti", {{"A", "B", "C", "5"}}) + Line("EOF")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder_.WriteIndex(c.index);
    // A missing key is no error: both readers return normally and leave empty texts and a 0.
    EXPECT_EQ(LoadSection("intro", 3).exit_code, 0) << c.name;
    EXPECT_EQ(MagState.EntryLines, 0) << c.name;
    EXPECT_EQ(MagState.Titles[1].length(), 0) << c.name;
    EXPECT_EQ(LoadEntry("intro", 1).exit_code, 0) << c.name;
    ExpectEntry("", "", 0);
  }
}

TEST_F(IndexReaders, TakeACtrlZAsTheEndOfTheFile) {
  // The second entry is complete but stands behind the Ctrl-Z, so the list stops at one entry and
  // asking for entry 2 yields empty texts and length 0.
  folder_.WriteIndex(Line("intro") + Entry({"T1", "A1", "D1", "4"}) + "\x1A" +
                     Entry({"T2", "A2", "D2", "5"}) + Line("EOS"));
  LoadSection("intro", 3);
  EXPECT_EQ(MagState.EntryLines, 1);
  LoadEntry("intro", 2);
  ExpectEntry("", "", 0);
}

TEST_F(IndexReaders, TakeALoneCrAsALineEnd) {
  // A carriage return ends a line with or without a line feed behind it, in contrast to the
  // LF-only index above.
  folder_.WriteIndex("intro\r" + std::string(kMarker) + "\rT1\rA1\rD1\r4\rEOS\r");
  LoadSection("intro", 3);
  EXPECT_EQ(MagState.EntryLines, 1);
  EXPECT_EQ(MagState.Titles[1].text(), "T1");
  LoadEntry("intro", 1);
  ExpectEntry("T1", "A1", 4);
}

TEST_F(IndexReaders, EndTheProgramWithError2WithoutAnIndex) {
  // No index is written in this test, so both readers fail on the missing file. Unlike a missing
  // key, this ends the program.
  for (const bool section : {true, false}) {
    const RunOutcome outcome = section ? LoadSection("intro", 3) : LoadEntry("intro", 1);
    EXPECT_EQ(outcome.exit_code, 2);
    EXPECT_EQ(outcome.out.rfind("Runtime error 002 at ", 0), 0u) << outcome.out;
  }
}

}  // namespace
}  // namespace vel3::magazine_tests
