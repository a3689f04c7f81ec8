/*
 * Holds the console state, sets it up and takes the Ctrl-Break hook down again. The hook only
 * raises a flag; the program ends later, when CheckCtrlBreak next runs.
 */
#include "platform/console_state.h"

#include "platform/current_machine.h"
#include "platform/pc.h"
#include "platform/program.h"
#include "platform/program_global.h"
#include "platform/video_memory.h"

namespace vel3::platform {

ConsoleState Console;

namespace {

const ProgramGlobal kConsoleGlobal{Console};

constexpr std::uint8_t kMonochromeMode = 7;
constexpr std::uint8_t kLastColourTextMode = 3;
constexpr std::uint8_t kBlinkBit = 0x80;

}  // namespace

void StartConsole() {
  const std::uint8_t mode = ReadBiosData8(kBiosVideoMode);
  if (mode != kMonochromeMode && mode > kLastColourTextMode)
    BiosSetVideoMode(3);

  const int row = BiosCursorRow(0);
  const int column = BiosCursorColumn(0);
  // BIOS positions count from 0 and CellOffset from 1; the last + 1 steps from the character to
  // its attribute.
  const std::uint8_t attribute = VideoMemory[CellOffset(column + 1, row + 1) + 1];
  Console.startup_attribute = attribute & ~kBlinkBit;
  Console.current_attribute = Console.startup_attribute;
  Console.delay_count = 1;

  CurrentMachine().set_break_hook([] { Console.break_flag = true; });
}

void StopConsole() {
  CurrentMachine().set_break_hook(nullptr);
}

void CheckCtrlBreak() {
  if (!Console.break_flag)
    return;
  // Cleared first because WriteBytes itself ends with this check; with the flag still set the two
  // would call each other without end.
  Console.break_flag = false;
  DosFlushKeyboard(DosInput::kNone);
  static constexpr std::uint8_t kCaretC[] = {'^', 'C', '\r', '\n'};
  WriteBytes(kCaretC, sizeof kCaretC);
  EndProgram(kExitCtrlBreak);
}

}  // namespace vel3::platform
