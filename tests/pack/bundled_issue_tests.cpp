// Every entry of the bundled issue, as packed by the build, read through the
// magazine itself on the headless front end: the title, the menu, the section
// list and the viewer, whose content area (screen rows 9-24) must show the
// entry's content file.

#include <algorithm>

#include "content/content_file_table.h"
#include "pack_test.h"
#include "resources/pictures.h"
#include "resources/screen_image.h"

namespace vel3::pack_tests {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kRowBytes = 160;
constexpr int kFirstContentRow = 9;
constexpr int kContentRows = 16;

struct BundledEntry {
  int menu_item = 0;
  int entry = 0;
};

std::vector<BundledEntry> EveryEntry() {
  std::vector<BundledEntry> entries;
  for (int item = 1; item <= static_cast<int>(shell::SectionTable.size()); ++item) {
    for (int entry = 1; entry <= shell::SectionTable[item - 1].total; ++entry)
      entries.push_back({item, entry});
  }
  return entries;
}

// From the title through the menu and the list into the viewer.
std::string KeysToViewer(const BundledEntry& entry) {
  std::string keys = "Space";
  for (int i = 1; i < entry.menu_item; ++i)
    keys += " Down";
  keys += " Enter";
  for (int i = 1; i < entry.entry; ++i)
    keys += " Down";
  return keys + " Enter";
}

// The bundled issue, copied so that no run can touch the build's own folder.
class BundledIssue : public ::testing::TestWithParam<BundledEntry> {
 protected:
  static void SetUpTestSuite() {
    folder_ = new IssueFolder();
    for (const fs::directory_entry& file : fs::directory_iterator(VEL3_BUNDLED_ISSUE))
      folder_->Write(file.path().filename().string(), ReadFile(file.path()));
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }

  static IssueFolder* folder_;
};

IssueFolder* BundledIssue::folder_ = nullptr;

TEST_P(BundledIssue, TheViewerShowsTheEntrysContentFile) {
  const BundledEntry& entry = GetParam();
  const content::ContentFileRow& row = content::ContentFileTable[entry.menu_item - 1];
  ASSERT_EQ(row.key, shell::SectionTable[entry.menu_item - 1].key);
  const std::string name(row.names[entry.entry - 1]);
  const std::string content = ReadFile(folder_->path() / name);
  ASSERT_FALSE(content.empty()) << name;
  ASSERT_EQ(content.size() % kRowBytes, 0u) << name;

  magazine_tests::MagazineRun run(*folder_, KeysToViewer(entry));
  const magazine_tests::RunOutcome outcome = run.Run();
  // The script ends while the viewer waits for a key.
  ASSERT_TRUE(outcome.script_used_up) << name << " " << outcome.out;

  const std::array<std::uint8_t, 4000> shown = run.machine().vga().visible_cells();
  const std::uint8_t* frame = resources::FirstTextPage(resources::ViewerScreen).data();
  const std::size_t area_begin = (kFirstContentRow - 1) * kRowBytes;
  const std::size_t area_bytes = kContentRows * kRowBytes;
  // Rows the file does not reach keep the frame's blank content area.
  std::string expected = content.substr(0, area_bytes);
  expected.append(frame + area_begin + expected.size(), frame + area_begin + area_bytes);
  const std::string area(shown.begin() + area_begin, shown.begin() + area_begin + area_bytes);

  const auto [differs, _] = std::mismatch(area.begin(), area.end(), expected.begin());
  const std::size_t at = static_cast<std::size_t>(differs - area.begin());
  EXPECT_EQ(at, area_bytes) << name << " differs first at column " << at % kRowBytes / 2 + 1
                            << " of screen row " << kFirstContentRow + at / kRowBytes;
}

std::string EntryName(const ::testing::TestParamInfo<BundledEntry>& info) {
  return std::string(shell::SectionTable[info.param.menu_item - 1].key) + "_" +
         std::to_string(info.param.entry);
}

INSTANTIATE_TEST_SUITE_P(EveryEntry, BundledIssue, ::testing::ValuesIn(EveryEntry()), EntryName);

}  // namespace
}  // namespace vel3::pack_tests
