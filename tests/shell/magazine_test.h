#pragma once

// What the magazine's tests share: a temporary issue folder with an index and
// content files made by the test, a headless front end that types a key
// script on the virtual clock, and a run of the magazine (or of one routine)
// through the platform's start-up and end, with readers for the screen, the
// cursor and the adapter afterwards.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frontends/headless/key_script.h"
#include "frontends/headless/scripted_keys.h"
#include "machine/bios_data_area.h"
#include "machine/frontend.h"
#include "machine/keyboard.h"
#include "machine/machine.h"
#include "machine/run_stopped.h"
#include "machine/vga.h"
#include "platform/platform.h"
#include "resources/pictures.h"
#include "resources/screen_image.h"
#include "shell/main_routine.h"
#include "shell/section_table.h"

namespace vel3::magazine_tests {

// --- The issue folder --------------------------------------------------------------

inline constexpr std::string_view kMarker = "\x15\x1C";
inline constexpr std::size_t kRowBytes = 160;

// One index line with its CR LF.
inline std::string Line(std::string_view text) {
  return std::string(text) + "\r\n";
}

struct EntryLines {
  std::string title;
  std::string author;
  std::string description;
  std::string length;
};

// The five lines of an entry: the marker line, title, author, description and
// length.
inline std::string Entry(const EntryLines& entry) {
  return Line(kMarker) + Line(entry.title) + Line(entry.author) + Line(entry.description) +
         Line(entry.length);
}

// A section as the index holds it: key line, entries, "EOS".
inline std::string Section(std::string_view key, std::initializer_list<EntryLines> entries) {
  std::string text = Line(key);
  for (const EntryLines& entry : entries)
    text += Entry(entry);
  return text + Line("EOS");
}

// Row r of a content file made by ContentFile: every cell holds the letter
// 'A' + r mod 26 and attribute 01h + r mod 15, so no two of the first 390 rows
// are alike.
inline std::array<std::uint8_t, kRowBytes> ContentRow(int r) {
  std::array<std::uint8_t, kRowBytes> row{};
  for (std::size_t i = 0; i < kRowBytes; i += 2) {
    row[i] = static_cast<std::uint8_t>('A' + r % 26);
    row[i + 1] = static_cast<std::uint8_t>(1 + r % 15);
  }
  return row;
}

// full_rows rows of ContentRow, then extra_bytes bytes of a partial row.
inline std::string ContentFile(int full_rows, int extra_bytes = 0) {
  std::string bytes;
  for (int r = 0; r < full_rows; ++r) {
    const auto row = ContentRow(r);
    bytes.append(row.begin(), row.end());
  }
  bytes.append(static_cast<std::size_t>(extra_bytes), 'z');
  return bytes;
}

// A content file of `rows` rows of words, "row N of the article", light
// grey on black.
inline std::string WordsContentFile(int rows) {
  std::string bytes;
  for (int row = 1; row <= rows; ++row) {
    std::string words = "row " + std::to_string(row) + " of the article";
    words.resize(80, ' ');
    for (const char c : words) {
      bytes += c;
      bytes += '\x07';
    }
  }
  return bytes;
}

// The issue most tests read: every section of the menu with as many entries
// as its list offers, each 20 rows long. Titles of "arti" are 30 characters,
// the most a title keeps.
inline std::string EntryTitle(std::string_view key, int entry) {
  std::string title = std::string(key) + " entry " + std::to_string(entry);
  if (key == "arti")
    title.resize(30, '-');
  return title;
}
inline std::string EntryDescription(std::string_view key, int entry) {
  return "about " + std::string(key) + " entry " + std::to_string(entry);
}
inline std::string EntryAuthor(std::string_view key, int entry) {
  return "author of " + std::string(key) + " " + std::to_string(entry);
}
inline std::string StandardIndex() {
  std::string index;
  for (const shell::SectionRow& section : shell::SectionTable) {
    index += Line(section.key);
    for (int entry = 1; entry <= section.total; ++entry) {
      index += Entry({EntryTitle(section.key, entry), EntryAuthor(section.key, entry),
                      EntryDescription(section.key, entry), "20"});
    }
    index += Line("EOS");
  }
  return index + Line("EOF");
}

// A fresh folder under the system's temporary folder, removed with the object.
class IssueFolder {
 public:
  IssueFolder() {
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() /
            ("vel3-magazine-" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(path_);
  }
  ~IssueFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  IssueFolder(const IssueFolder&) = delete;
  IssueFolder& operator=(const IssueFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

  void Write(std::string_view name, std::string_view bytes) const {
    std::ofstream file(path_ / name, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(file.good()) << name;
  }
  void WriteIndex(std::string_view bytes) const { Write("Vel3.Dat", bytes); }

 private:
  std::filesystem::path path_;
};

// --- The run ------------------------------------------------------------------------

// The headless front end of these tests: machine time is virtual, the keys of
// a key script are typed when the program waits for one (or at their timed
// moment), and every presented frame may be looked at.
class ScriptedFrontEnd final : public machine::FrontEnd {
 public:
  explicit ScriptedFrontEnd(std::string_view key_script)
      : keys_(frontends::ParseKeyScript(key_script)) {}

  void present(const machine::PresentedFrame& frame) override {
    if (on_present)
      on_present(frame);
  }
  void synchronize(machine::MachineTime now, machine::Keyboard& keyboard) override {
    keys_.type_due_keys(now, keyboard);
  }
  machine::MachineTime wait_for_key(machine::MachineTime now, machine::Keyboard& keyboard,
                                    machine::KeyWait wait) override {
    return keys_.wait_for_key(now, keyboard, wait);
  }

  std::function<void(const machine::PresentedFrame&)> on_present;

 private:
  frontends::ScriptedKeys keys_;
};

struct RunOutcome {
  // The program ended by itself with this exit code...
  int exit_code = -1;
  // ...or the key script was used up while it waited for a key.
  bool script_used_up = false;
  // What the program wrote to its standard output (the runtime error report).
  std::string out;
};

// Runs the magazine, or one routine, on a machine whose DOS current directory
// is the issue folder. Program globals keep their values after the run, so a
// test reads MagState and the viewer's state afterwards.
class MagazineRun {
 public:
  // drive_c: the host folder that stands for drive C:, if the machine has one.
  MagazineRun(const IssueFolder& folder, std::string_view key_script,
              std::optional<std::filesystem::path> drive_c = std::nullopt)
      : front_end_(key_script), machine_(front_end_, OptionsFor(folder, std::move(drive_c))) {}

  RunOutcome Run(const std::function<void()>& routine = shell::MainRoutine) {
    RunOutcome outcome;
    std::ostringstream out;
    std::ostringstream err;
    try {
      outcome.exit_code = platform::RunProgram(machine_, routine, out, err);
    } catch (const machine::RunStopped&) {
      outcome.script_used_up = true;
    }
    outcome.out = out.str();
    return outcome;
  }

  machine::Machine& machine() { return machine_; }
  ScriptedFrontEnd& front_end() { return front_end_; }

  // Page 0 of video memory, read from the adapter's planes (cell i is byte i
  // of plane 0, its attribute byte i of plane 1).
  std::uint8_t CharAt(int column, int row) {
    return machine_.vga().plane_byte(0, CellIndex(column, row));
  }
  std::uint8_t AttributeAt(int column, int row) {
    return machine_.vga().plane_byte(1, CellIndex(column, row));
  }
  std::string PageText(int row, int first_column, int last_column) {
    std::string text;
    for (int column = first_column; column <= last_column; ++column) {
      text += static_cast<char>(CharAt(column, row));
    }
    return text;
  }

  // What the display shows (the cells --dump writes), by 1-based (column, row).
  std::string ShownText(int row, int first_column, int last_column) {
    const auto cells = machine_.vga().visible_cells();
    std::string text;
    for (int column = first_column; column <= last_column; ++column) {
      text += static_cast<char>(cells[platform::CellOffset(column, row)]);
    }
    return text;
  }

  // Whether rows first_row..last_row of page 0, or of what the display shows,
  // hold those of a picture, every character and attribute.
  bool PageHolds(const resources::ScreenImage& picture, int first_row = 1, int last_row = 25) {
    const std::uint8_t* page = resources::FirstTextPage(picture).data();
    for (int row = first_row; row <= last_row; ++row) {
      for (int column = 1; column <= 80; ++column) {
        const std::uint32_t offset = platform::CellOffset(column, row);
        if (CharAt(column, row) != page[offset] || AttributeAt(column, row) != page[offset + 1]) {
          return false;
        }
      }
    }
    return true;
  }
  bool ShowsPicture(const resources::ScreenImage& picture) {
    const auto cells = machine_.vga().visible_cells();
    return std::equal(cells.begin(), cells.end(), resources::FirstTextPage(picture).data());
  }

  // The page-0 cursor as the BIOS data area keeps it, 1-based (column, row).
  std::pair<int, int> Cursor() {
    const std::uint16_t position = machine_.bios_data_area().read16(machine::bda::kCursorPositions);
    return {(position & 0xFF) + 1, (position >> 8) + 1};
  }

  std::uint8_t ReadCrtc(std::uint8_t index) {
    machine_.out8(0x3D4, index);
    return machine_.in8(0x3D5);
  }

 private:
  static machine::MachineOptions OptionsFor(const IssueFolder& folder,
                                            std::optional<std::filesystem::path> drive_c) {
    machine::MachineOptions options;
    options.current_directory = folder.path();
    options.drive_c = std::move(drive_c);
    return options;
  }
  static std::uint16_t CellIndex(int column, int row) {
    return static_cast<std::uint16_t>((row - 1) * 80 + (column - 1));
  }

  ScriptedFrontEnd front_end_;
  machine::Machine machine_;
};

}  // namespace vel3::magazine_tests
