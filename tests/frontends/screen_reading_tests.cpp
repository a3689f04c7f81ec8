// What a screen reader is told while the magazine is read: each key's result
// once it has settled, only the lines that are new, never the animations.

#include "frontends/text/screen_reading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/content_file_table.h"
#include "magazine_test.h"

namespace vel3::magazine_tests {
namespace {

// Types a key script on the virtual clock and keeps what the reading tells,
// one batch a settled screen.
class ReadingFrontEnd final : public machine::FrontEnd {
 public:
  ReadingFrontEnd(std::string_view key_script, const machine::Vga*& vga)
      : keys_(frontends::ParseKeyScript(key_script)), vga_(vga) {}

  void present(const machine::PresentedFrame& frame) override {
    if (frame.changed())
      reading_.frame_shown(*vga_);
  }
  void synchronize(machine::MachineTime now, machine::Keyboard& keyboard) override {
    const int before = keyboard.size();
    keys_.type_due_keys(now, keyboard);
    if (keyboard.size() != before)
      reading_.key_given();
  }
  machine::MachineTime wait_for_key(machine::MachineTime now, machine::Keyboard& keyboard,
                                    machine::KeyWait wait) override {
    std::vector<machine::ScreenLine> news = reading_.take_news(*vga_, now, wait);
    if (!news.empty())
      told.push_back(std::move(news));
    const int before = keyboard.size();
    const machine::MachineTime next = keys_.wait_for_key(now, keyboard, wait);
    if (keyboard.size() != before)
      reading_.key_given();
    return next;
  }

  std::vector<std::vector<machine::ScreenLine>> told;

 private:
  frontends::ScriptedKeys keys_;
  const machine::Vga*& vga_;
  frontends::ScreenReading reading_;
};

std::string Joined(const std::vector<machine::ScreenLine>& lines) {
  std::string text;
  for (const machine::ScreenLine& line : lines)
    text += line.text + '\n';
  return text;
}

class ScreenReadingRun {
 public:
  explicit ScreenReadingRun(std::string_view keys) : front_end_(keys, vga_) {
    folder_.WriteIndex(StandardIndex());
    for (int item = 0; item < 12; ++item)
      folder_.Write(content::ContentFileTable[1].names[item], WordsContentFile(40));
  }
  const std::vector<std::vector<machine::ScreenLine>>& Run() {
    machine::Machine machine(
        front_end_,
        machine::MachineOptions{.current_directory = folder_.path(), .drive_c = std::nullopt});
    vga_ = &machine.vga();
    std::ostringstream out;
    std::ostringstream err;
    try {
      platform::RunProgram(machine, shell::MainRoutine, out, err);
    } catch (const machine::RunStopped&) {
    }
    return front_end_.told;
  }

 private:
  IssueFolder folder_;
  const machine::Vga* vga_ = nullptr;
  ReadingFrontEnd front_end_;
};

TEST(ScreenReading, TellsEachKeysResultOnceWithTheLinesThatAreNew) {
  // The title (which fades in for some 4 s), the menu, Down, the list of
  // "arti", Down, the article, Page Down, each waited on.
  ScreenReadingRun run(
      "+6000 Space +6000 Down +3000 Enter +6000 Down +3000 Enter +6000 PgDn +3000 Esc");
  const std::vector<std::vector<machine::ScreenLine>>& told = run.Run();
  ASSERT_EQ(told.size(), 7u);
  const std::string title = Joined(told[0]);
  EXPECT_NE(title.find("logo by m0thlanternix"), std::string::npos) << title;
  const std::string menu = Joined(told[1]);
  EXPECT_NE(menu.find("intr0-duction"), std::string::npos) << menu;
  // The cells' own characters, which the magazine font draws as small letters.
  EXPECT_NE(menu.find("F1;HELP"), std::string::npos) << menu;
  // Down on the menu: the one label that arrived.
  EXPECT_EQ(Joined(told[2]), "art-icles\n");
  const std::string list = Joined(told[3]);
  EXPECT_NE(list.find("about arti entry 1"), std::string::npos) << list;
  EXPECT_NE(list.find("1 arti entry 1"), std::string::npos) << list;
  // Down in the list: the new description and the new current entry, and
  // no spinner's caption.
  const std::string moved = Joined(told[4]);
  EXPECT_NE(moved.find("about arti entry 2"), std::string::npos) << moved;
  EXPECT_NE(moved.find("2 arti entry 2"), std::string::npos) << moved;
  EXPECT_EQ(moved.find("velmora"), std::string::npos) << moved;
  EXPECT_EQ(moved.find("verezi3"), std::string::npos) << moved;
  const std::string article = Joined(told[5]);
  EXPECT_NE(article.find("row 1 of the article"), std::string::npos) << article;
  EXPECT_NE(article.find("row 16 of the article"), std::string::npos) << article;
  EXPECT_EQ(article.find("row 17 of the article"), std::string::npos) << article;
  const std::string next_page = Joined(told[6]);
  EXPECT_NE(next_page.find("row 17 of the article"), std::string::npos) << next_page;
  EXPECT_EQ(next_page.find("row 16 of the article"), std::string::npos) << next_page;
}

TEST(ScreenReading, TheTitlesScrollerIsToldNothingOfWhileItRuns) {
  // 10 s on the title: its words once, then nothing however the scroller
  // moves, until Esc brings the menu.
  ScreenReadingRun run("+10000 Esc");
  const std::vector<std::vector<machine::ScreenLine>>& told = run.Run();
  ASSERT_EQ(told.size(), 2u);
  const std::string title = Joined(told[0]);
  EXPECT_NE(title.find("logo by m0thlanternix"), std::string::npos) << title;
  EXPECT_EQ(title.find("take a look"), std::string::npos) << title;
  EXPECT_NE(Joined(told[1]).find("intr0-duction"), std::string::npos) << Joined(told[1]);
}

}  // namespace
}  // namespace vel3::magazine_tests
