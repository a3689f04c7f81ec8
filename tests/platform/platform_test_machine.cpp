/*
 * Builds a throwaway machine for each test, runs routines on it as whole programs and reads the
 * results back from its memory. The front end and the machine are created together in SetKeys,
 * which the constructor calls with an empty script once the folder exists, because the machine
 * takes that folder as its current directory. A test that needs keys calls SetKeys again before
 * Run.
 */
#include "platform_test_machine.h"

#include <fstream>
#include <random>

#include "platform/program.h"

namespace vel3::platform::testing {
namespace {

constexpr std::uint32_t kPage0 = 0xB8000;

// Each cell is a character byte followed by an attribute byte, 80 cells to a row of 160 bytes.
// Column 80, row 25 gives 24 * 160 + 79 * 2 = 3998.
std::uint32_t CellAddress(int column, int row) {
  return kPage0 + static_cast<std::uint32_t>((row - 1) * 160 + (column - 1) * 2);
}

}  // namespace

PlatformTest::PlatformTest() {
  std::random_device random;
  folder_ = std::filesystem::temp_directory_path() /
            ("vel3-platform-" + std::to_string(random()) + std::to_string(random()));
  std::filesystem::create_directories(folder_);
  SetKeys("");
}

void PlatformTest::SetKeys(std::string_view script) {
  // The old machine was built on the front end that emplace is about to destroy, so it has to go
  // first.
  machine_.reset();
  front_end_.emplace(frontends::ParseKeyScript(script), frontends::HeadlessOutputs{});
  machine_.emplace(*front_end_,
                   machine::MachineOptions{.current_directory = folder_, .drive_c = std::nullopt});
}

PlatformTest::~PlatformTest() {
  machine_.reset();
  // With an error code remove_all reports failure instead of throwing, which a destructor must not
  // do.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

int PlatformTest::Run(const std::function<void()>& routine) {
  // Emptied first, so the streams hold the output of the latest run only.
  out_.str("");
  err_.str("");
  return RunProgram(*machine_, routine, out_, err_);
}

void PlatformTest::WriteFile(const std::string& name, std::string_view bytes) {
  std::ofstream file(folder_ / name, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

Cell PlatformTest::CellAt(int column, int row) {
  return Cell{machine_->read8(CellAddress(column, row)),
              machine_->read8(CellAddress(column, row) + 1)};
}

void PlatformTest::PutCell(int column, int row, Cell cell) {
  machine_->write8(CellAddress(column, row), cell.character);
  machine_->write8(CellAddress(column, row) + 1, cell.attribute);
}

std::string PlatformTest::RowText(int row, int from, int count) {
  std::string text;
  for (int column = from; column < from + count; ++column) {
    text += static_cast<char>(CellAt(column, row).character);
  }
  return text;
}

int PlatformTest::CursorColumn() {
  return machine_->bios_cursor_column(0) + 1;
}

int PlatformTest::CursorRow() {
  return machine_->bios_cursor_row(0) + 1;
}

}  // namespace vel3::platform::testing
