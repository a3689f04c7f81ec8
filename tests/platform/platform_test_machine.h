#pragma once

// A machine for platform tests: the headless front end (virtual time, keys
// from a key script), files in a fresh temporary folder that is the DOS
// current directory, and helpers to look at page 0 and run a routine as a
// whole program.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "frontends/headless/headless_front_end.h"
#include "machine/machine.h"

namespace vel3::platform::testing {

struct Cell {
  std::uint8_t character = 0;
  std::uint8_t attribute = 0;
  bool operator==(const Cell&) const = default;
};

class PlatformTest : public ::testing::Test {
 protected:
  PlatformTest();
  ~PlatformTest() override;

  // Runs routine as the main routine of a program; returns the exit code.
  // What the program wrote to standard output and error is kept in out and err.
  int Run(const std::function<void()>& routine);

  // A fresh machine whose front end types the keys of script.
  void SetKeys(std::string_view script);
  void WriteFile(const std::string& name, std::string_view bytes);

  // Page 0 as the machine holds it, 1-based (column, row).
  Cell CellAt(int column, int row);
  void PutCell(int column, int row, Cell cell);
  // The characters of a row from column `from`, `count` of them.
  std::string RowText(int row, int from = 1, int count = 80);
  // The BIOS page-0 cursor, 1-based.
  int CursorColumn();
  int CursorRow();

  std::filesystem::path folder_;
  std::optional<frontends::HeadlessFrontEnd> front_end_;
  std::optional<machine::Machine> machine_;
  std::ostringstream out_;
  std::ostringstream err_;
};

}  // namespace vel3::platform::testing
