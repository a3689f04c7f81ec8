// The window's title names the magazine's folder as it was given.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/interactive_front_end.h"

namespace vel3::app {
namespace {

// "." and ".." carry no name of their own, so the expected titles take the names of the working
// folder and its parent from the path the test runs in.
TEST(WindowTitle, NamesTheMagazinesFolder) {
  struct Case {
    const char* folder;
    std::string title;
  };
  const std::string here = std::filesystem::current_path().filename().string();
  const std::string above = std::filesystem::current_path().parent_path().filename().string();
  // A trailing slash or "/." must not leave the name empty. The root has no name, so its title
  // drops the dash as well.
  const Case cases[] = {
      {"issue", "vel3 \u2014 issue"},
      {"issue/", "vel3 \u2014 issue"},
      {"./issue/.", "vel3 \u2014 issue"},
      {"build/issue", "vel3 \u2014 issue"},
      {"/srv/magazines/vel3 issue 3/", "vel3 \u2014 vel3 issue 3"},
      {".", "vel3 \u2014 " + here},
      {"..", "vel3 \u2014 " + above},
      {"/", "vel3"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WindowTitle(c.folder), c.title) << c.folder;
}

}  // namespace
}  // namespace vel3::app
