// LoadSection and LoadEntry on arbitrary "Vel3.Dat" bytes.
//
// Input: four header bytes, then the index file.
//   0  the section key: low 3 bits 0-6 pick a key of SectionTable; 7 takes
//      the next (byte >> 3) % 21 bytes of the input as the key (0-20 bytes)
//   1  SectionTotal: 1 + byte % 20 as the shell keeps it, or (flag 1) any
//      value of a signed byte, 0 and negatives and past 20 included
//   2  Selected: 1 + byte % 20, or (flag 2) any value of a signed byte
//   3  flags: 1, 2 as above; 4 no index file at all; 8 fill the tables
//      with marker texts first
//
// What must hold: the run ends normally, or with runtime error 106 from the
// length token of LoadEntry (2 when there is no file); the tables and the
// fields are what a plain reading of the file gives; slots above the count
// keep their texts; no string is longer than its capacity.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "content/index_readers.h"
#include "fuzz_machine.h"
#include "index_model.h"
#include "program_end_checks.h"
#include "shell/mag_state.h"
#include "shell/section_table.h"
#include "tools/pack/issue_folder.h"

namespace {

using vel3::fuzz::Require;
using vel3::shell::kSectionCapacity;
using vel3::shell::MagState;
using vel3::shell::MagStateRecord;

constexpr std::size_t kHeaderBytes = 4;
constexpr std::uint8_t kAnyTotal = 1;
constexpr std::uint8_t kAnySelected = 2;
constexpr std::uint8_t kNoFile = 4;
constexpr std::uint8_t kFilledTables = 8;

std::string Text(const auto& s) {
  return std::string(s.text());
}

std::string SlotFiller(int slot) {
  return "slot " + std::to_string(slot) + " before";
}

template <class S>
void RequireWithinCapacity(const S& s, const char* what) {
  Require(s.length() <= S::kCapacity,
          [&] { return std::string(what) + " is longer than its capacity"; });
}

void RequireStringsWithinCapacity(const MagStateRecord& state) {
  for (int slot = 1; slot <= kSectionCapacity; ++slot) {
    RequireWithinCapacity(state.Titles[slot], "a title");
    RequireWithinCapacity(state.Descriptions[slot], "a description");
  }
  RequireWithinCapacity(state.EntryTitle, "EntryTitle");
  RequireWithinCapacity(state.EntryAuthor, "EntryAuthor");
  RequireWithinCapacity(state.SectionKey, "SectionKey");
  RequireWithinCapacity(vel3::content::IndexLine, "IndexLine");
}

}  // namespace

// The header bytes, a key, and an index as vel3-pack check reads it.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  vel3::fuzz::FuzzInputsUpTo(vel3::tools::kMostIndexBytes + 4 + 20, argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHeaderBytes)
    return -1;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::uint8_t key_byte = data[0];
  const std::uint8_t flags = data[3];
  input.remove_prefix(kHeaderBytes);

  std::string key;
  if ((key_byte & 7) < vel3::shell::kSections) {
    key = vel3::shell::SectionTable[key_byte & 7].key;
  } else {
    const std::size_t length = std::min<std::size_t>((key_byte >> 3) % 21, input.size());
    key = input.substr(0, length);
    input.remove_prefix(length);
  }
  const int total = (flags & kAnyTotal) ? static_cast<std::int8_t>(data[1]) : 1 + data[1] % 20;
  const int selected =
      (flags & kAnySelected) ? static_cast<std::int8_t>(data[2]) : 1 + data[2] % 20;
  const bool no_file = (flags & kNoFile) != 0;
  const bool filled = (flags & kFilledTables) != 0;

  if (no_file) {
    vel3::fuzz::RemoveFile("Vel3.Dat");
  } else {
    vel3::fuzz::PutFile("Vel3.Dat", input);
  }

  // Run-time globals are cleared by the start-up, so the routine sets up the
  // fields itself and keeps what each reader left.
  static MagStateRecord after_section;
  static MagStateRecord after_entry;
  static bool section_done;
  section_done = false;
  const vel3::fuzz::FuzzOutcome outcome = vel3::fuzz::RunFuzzProgram([&] {
    MagState.SectionKey = std::string_view(key);
    MagState.SectionTotal = static_cast<std::int16_t>(total);
    if (filled) {
      for (int slot = 1; slot <= kSectionCapacity; ++slot) {
        MagState.Titles[slot] = std::string_view(SlotFiller(slot));
        MagState.Descriptions[slot] = std::string_view(SlotFiller(slot));
      }
    }
    vel3::content::LoadSection();
    after_section = MagState;
    section_done = true;
    MagState.Selected = static_cast<std::int16_t>(selected);
    vel3::content::LoadEntry();
    after_entry = MagState;
  });

  if (no_file) {
    vel3::fuzz::CheckProgramEnd(outcome, {2}, "no index file");
    Require(!section_done, "LoadSection went on without an index file");
    return 0;
  }

  // LoadSection reads no number, so only LoadEntry may stop the program.
  Require(section_done, "LoadSection ended the program");
  RequireStringsWithinCapacity(after_section);
  const vel3::fuzz::SectionReading section = vel3::fuzz::ModelLoadSection(input, key, total);
  Require(after_section.EntryLines == section.entries, [&] {
    return "LoadSection read " + std::to_string(after_section.EntryLines) + " entries, not " +
           std::to_string(section.entries);
  });
  Require(after_section.EntryLines >= 0 && after_section.EntryLines <= kSectionCapacity,
          "LoadSection counted past the table");
  if (total >= 1 && total <= kSectionCapacity)
    Require(after_section.EntryLines <= total, "LoadSection read past SectionTotal");
  for (int slot = 1; slot <= kSectionCapacity; ++slot) {
    const bool read = slot <= section.entries;
    const std::string before = filled ? SlotFiller(slot) : std::string();
    Require(Text(after_section.Titles[slot]) == (read ? section.titles[slot] : before),
            [&] { return "title slot " + std::to_string(slot); });
    Require(Text(after_section.Descriptions[slot]) == (read ? section.descriptions[slot] : before),
            [&] { return "description slot " + std::to_string(slot); });
  }

  const vel3::fuzz::EntryReading entry = vel3::fuzz::ModelLoadEntry(input, key, selected);
  vel3::fuzz::CheckProgramEnd(outcome, {entry.bad_number ? 106 : 0}, "LoadEntry");
  if (entry.bad_number)
    return 0;
  RequireStringsWithinCapacity(after_entry);
  Require(Text(after_entry.EntryTitle) == entry.title, "EntryTitle");
  Require(Text(after_entry.EntryAuthor) == entry.author, "EntryAuthor");
  Require(after_entry.EntryLines == static_cast<std::int16_t>(entry.length), "EntryLines");
  return 0;
}
