/*
 * Runs the program's own index routines on an emulated machine set in the issue folder, and gives
 * back what they read. Both loaders put their request into the global MagState, call the routine
 * through run and copy the results out of MagState afterwards. The results must be copied before
 * the next run, whose start-up clears those globals.
 */
#include "tools/pack/reader_runs.h"

#include <sstream>

#include "content/index_readers.h"
#include "machine/machine.h"
#include "machine/unwatched_front_end.h"
#include "platform/program.h"
#include "shell/mag_state.h"

namespace vel3::tools {

using shell::MagState;

// One machine serves every run: each run's start-up clears the program's
// globals and its end closes the files it left open.
struct IssueReaders::Machine {
  explicit Machine(const std::filesystem::path& folder) : pc(front_end, OptionsFor(folder)) {}

  static machine::MachineOptions OptionsFor(const std::filesystem::path& folder) {
    machine::MachineOptions options;
    options.current_directory = folder;
    return options;
  }

  // Must stay declared before `pc`: members are built in this order, and `pc` is constructed with
  // the front end.
  machine::UnwatchedFrontEnd front_end;
  machine::Machine pc;
};

IssueReaders::IssueReaders(const std::filesystem::path& folder)
    : machine_(std::make_unique<Machine>(folder)) {}

IssueReaders::~IssueReaders() = default;

// Returns an empty string when the program ended with 0, otherwise its report and explanation
// joined into one line, as a finding needs.
std::string IssueReaders::run(const std::function<void()>& routine) {
  std::ostringstream report;
  std::ostringstream explanation;
  if (platform::RunProgram(machine_->pc, routine, report, explanation) == 0)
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

ListedSection IssueReaders::load_section(std::string_view key, int total) {
  ListedSection section;
  section.failure = run([&] {
    // Set inside the routine because the program's start-up would clear values stored before it.
    MagState.SectionKey = key;
    MagState.SectionTotal = static_cast<std::int16_t>(total);
    content::LoadSection();
  });
  if (!section.failure.empty())
    return section;
  section.read = MagState.EntryLines;
  // Slots count from 1, so titles[0] holds slot 1.
  for (int slot = 1; slot <= section.read; ++slot) {
    section.titles.emplace_back(MagState.Titles[slot].text());
    section.descriptions.emplace_back(MagState.Descriptions[slot].text());
  }
  return section;
}

ChosenEntry IssueReaders::load_entry(std::string_view key, int item) {
  ChosenEntry entry;
  entry.failure = run([&] {
    MagState.SectionKey = key;
    MagState.Selected = static_cast<std::int16_t>(item);
    content::LoadEntry();
  });
  if (!entry.failure.empty())
    return entry;
  entry.title = MagState.EntryTitle.text();
  entry.author = MagState.EntryAuthor.text();
  entry.lines = MagState.EntryLines;
  return entry;
}

}  // namespace vel3::tools
