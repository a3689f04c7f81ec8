// The magazine in a browser page: the machine with the web front end, the
// issue's files (which the page brings into kIssueFolder) as the DOS current
// directory, and the magazine's main routine. The page's address may name an
// entry (argument 1, as "arti/4"), which the reader then opens.

#include <exception>
#include <iostream>
#include <string_view>
#include <vector>

#include "app/article_viewer_shown.h"
#include "app/reader_address.h"
#include "content/content_file_table.h"
#include "content/index_readers.h"
#include "frontends/web/page.h"
#include "frontends/web/page_questions.h"
#include "frontends/web/web_front_end.h"
#include "machine/machine.h"
#include "platform/program.h"
#include "shell/main_routine.h"

namespace {

// Where the page puts the issue's files in its file system.
constexpr const char* kIssueFolder = "/issue";
// The page has found no issue, and says why.
constexpr int kExitNoIssue = -1;

// Every file the magazine may open: the index and each entry's content file.
std::vector<std::string_view> IssueFileNames() {
  std::vector<std::string_view> names{vel3::content::kIndexFileName};
  for (const vel3::content::ContentFileRow& row : vel3::content::ContentFileTable)
    names.insert(names.end(), row.names.begin(), row.names.end());
  return names;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vel3;
  if (!frontends::LoadIssueOnPage(kIssueFolder, IssueFileNames()))
    return kExitNoIssue;
  const std::optional<std::vector<machine::KeyStroke>> keys =
      argc > 1 ? app::KeysToEntry(argv[1]) : std::nullopt;
  frontends::WebFrontEnd front_end(
      frontends::OpeningKeys(keys.value_or(std::vector<machine::KeyStroke>{})));
  machine::Machine machine(front_end, machine::MachineOptions{.current_directory = kIssueFolder});
  frontends::AnswerThePageFrom(machine.vga(), app::ShowsArticleViewer);
  front_end.show(machine.vga());
  try {
    const int exit_code = platform::RunProgram(machine, shell::MainRoutine, std::cout, std::cerr);
    front_end.finish();
    frontends::AnnounceEndOnPage(exit_code, "");
    return exit_code;
  } catch (const std::exception& error) {
    std::cerr << "vel3: internal error: " << error.what() << '\n';
    frontends::AnnounceEndOnPage(-1, error.what());
    return -1;
  }
}
