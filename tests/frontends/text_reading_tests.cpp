// Reading the magazine by its words, through a pseudo-terminal, as a person
// with a screen reader or a braille display does: plain lines, each key's
// result once, no escape sequences.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <string>
#include <string_view>

#include "content/content_file_table.h"
#include "magazine_test.h"
#include "pty_run.h"

namespace vel3::magazine_tests {
namespace {

using frontends::testing::PtyRun;

// The title fades in, slides out and the menu flashes in; a section slides
// and scrolls in; an article opens: each takes a few seconds of real time.
constexpr std::chrono::seconds kPatience{20};

std::size_t Count(const std::string& text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

TEST(ReadingByWords, TheRoadOfAReadingIsToldAsPlainLines) {
  IssueFolder folder;
  folder.WriteIndex(StandardIndex());
  folder.Write(content::ContentFileTable[1].names[0], WordsContentFile(20));
  const std::string command = std::string("TERM=xterm-256color exec '") + VEL3_EXECUTABLE +
                              "' --frontend text '" + folder.path().string() + "'";
  PtyRun run(80, 25, {"/bin/sh", "-c", command});
  auto told = [&](std::string_view words) {
    return run.wait_for_output(
        [&](const std::string& output) { return output.find(words) != std::string::npos; },
        kPatience);
  };

  ASSERT_TRUE(told("logo by m0thlanternix\r\n"));
  run.send(" ");
  ASSERT_TRUE(told("intr0-duction\r\n"));
  run.send("\x1b[B");
  ASSERT_TRUE(told("art-icles\r\n"));
  run.send("\r");
  ASSERT_TRUE(told("1 arti entry 1\r\n"));
  ASSERT_TRUE(told("about arti entry 1\r\n"));
  run.send("\r");
  ASSERT_TRUE(told("row 16 of the article\r\n"));
  run.send("\x1b[6~");
  ASSERT_TRUE(told("row 20 of the article\r\n"));
  run.send("\x1b");
  // Back on the list: its entries again.
  ASSERT_TRUE(run.wait_for_output(
      [](const std::string& output) { return Count(output, "1 arti entry 1\r\n") == 2; },
      kPatience));
  run.send("\x1b");
  // Back on the menu, at its first item.
  ASSERT_TRUE(run.wait_for_output(
      [](const std::string& output) { return Count(output, "intr0-duction\r\n") == 2; },
      kPatience));
  run.send("\x1b");
  ASSERT_TRUE(run.ends_within(kPatience));
  const int status = run.wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

  const std::string output = run.output();
  EXPECT_EQ(output.find('\x1b'), std::string::npos) << output;
  // Each page once; the scroller and the spinner never.
  EXPECT_EQ(Count(output, "row 1 of the article\r\n"), 1u) << output;
  EXPECT_EQ(Count(output, "row 17 of the article\r\n"), 1u) << output;
  EXPECT_EQ(output.find("take a look inside"), std::string::npos) << output;
  EXPECT_EQ(output.find("verezi3 velmora"), std::string::npos) << output;
}

}  // namespace
}  // namespace vel3::magazine_tests
