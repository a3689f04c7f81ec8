#include "tools/pack/reader_runs.h"

#include <functional>
#include <sstream>

#include "content/index_readers.h"
#include "frontends/headless/headless_front_end.h"
#include "machine/machine.h"
#include "platform/program.h"
#include "shell/mag_state.h"

namespace vel3::tools {
namespace {

using shell::MagState;

// Runs `routine` as the program; MagState keeps what it left. Returns the
// runtime error report and its explanation, or an empty string.
std::string RunOnMachine(const std::filesystem::path& folder,
                         const std::function<void()>& routine) {
  frontends::HeadlessFrontEnd front_end({}, {});
  machine::MachineOptions options;
  options.current_directory = folder;
  machine::Machine pc(front_end, options);
  std::ostringstream report;
  std::ostringstream explanation;
  if (platform::RunProgram(pc, routine, report, explanation) == 0)
    return std::string();
  std::string failure = report.str() + explanation.str();
  while (!failure.empty() && (failure.back() == '\n' || failure.back() == '\r'))
    failure.pop_back();
  for (char& c : failure) {
    if (c == '\r' || c == '\n')
      c = ' ';
  }
  return failure;
}

}  // namespace

ListedSection RunLoadSection(const std::filesystem::path& folder, std::string_view key, int total) {
  ListedSection section;
  section.failure = RunOnMachine(folder, [&] {
    MagState.SectionKey = key;
    MagState.SectionTotal = static_cast<std::int16_t>(total);
    content::LoadSection();
  });
  if (!section.failure.empty())
    return section;
  section.read = MagState.EntryLines;
  for (int slot = 1; slot <= section.read; ++slot) {
    section.titles.emplace_back(MagState.Titles[slot].Text());
    section.descriptions.emplace_back(MagState.Descriptions[slot].Text());
  }
  return section;
}

ChosenEntry RunLoadEntry(const std::filesystem::path& folder, std::string_view key, int item) {
  ChosenEntry entry;
  entry.failure = RunOnMachine(folder, [&] {
    MagState.SectionKey = key;
    MagState.Selected = static_cast<std::int16_t>(item);
    content::LoadEntry();
  });
  if (!entry.failure.empty())
    return entry;
  entry.title = MagState.EntryTitle.Text();
  entry.author = MagState.EntryAuthor.Text();
  entry.lines = MagState.EntryLines;
  return entry;
}

}  // namespace vel3::tools
