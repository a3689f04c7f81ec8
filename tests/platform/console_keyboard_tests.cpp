// Key reading, the Ctrl-Break check and waits on the virtual clock.

#include "machine/keyboard.h"
#include "platform/console.h"
#include "platform/pc.h"
#include "platform/program.h"
#include "platform_test_machine.h"

namespace vel3::platform::testing {
namespace {

using ConsoleKeyboardTest = PlatformTest;

TEST_F(ConsoleKeyboardTest, PlainKeysGiveTheirCharacterCodes) {
  // Upper and lower case arrive as different codes, each from a single call.
  SetKeys("Enter Esc 'a' 'P'");
  Run([&] {
    EXPECT_EQ(GetKey(), kKeyEnter);
    EXPECT_EQ(GetKey(), kKeyEsc);
    EXPECT_EQ(GetKey(), 'a');
    EXPECT_EQ(GetKey(), 'P');
  });
}

TEST_F(ConsoleKeyboardTest, AnExtendedKeyGivesZeroThenItsScanCode) {
  SetKeys("Up F1 Home End PgUp PgDn Down");
  Run([&] {
    for (const std::uint8_t scan_code :
         {kKeyUp, kKeyF1, kKeyHome, kKeyEnd, kKeyPageUp, kKeyPageDown, kKeyDown}) {
      // The zero announces that the next call delivers the scan code, so a caller has to read
      // twice for one key press.
      EXPECT_EQ(GetKey(), 0);
      EXPECT_EQ(GetKey(), scan_code);
    }
  });
}

TEST_F(ConsoleKeyboardTest, TheHeldScanCodeSurvivesAFlushOfTheKeyboardBuffer) {
  for (const DosInput input : {DosInput::kNone, DosInput::kDirectConsoleInput}) {
    SetKeys("Up");
    Run([&] {
      EXPECT_EQ(GetKey(), 0);
      // The second half of the key is still owed and counts as waiting. It is held outside the
      // keyboard buffer, so neither kind of flush can take it away.
      EXPECT_TRUE(KeyWaiting());
      DosFlushKeyboard(input);
      EXPECT_TRUE(KeyWaiting());
      // The script is used up: a read that waited would stop the run.
      const machine::MachineTime before = machine_->now();
      EXPECT_EQ(GetKey(), kKeyUp);
      // The clock counts nanoseconds, so the second half must come within a millisecond of virtual
      // time.
      EXPECT_LT(machine_->now() - before, 1'000'000);
      EXPECT_EQ(machine_->keyboard().size(), 0);
    });
  }
}

TEST_F(ConsoleKeyboardTest, KeyWaitingConsumesNothing) {
  Run([&] {
    // Puts the key straight into the buffer, so that it is there before the first test. Two tests
    // in a row must both see it, and it must still be there to read.
    machine_->keyboard().push(machine::KeyStroke{0x1E, 'a'});
    EXPECT_TRUE(KeyWaiting());
    EXPECT_TRUE(KeyWaiting());
    EXPECT_EQ(GetKey(), 'a');
  });
}

TEST_F(ConsoleKeyboardTest, TheCtrlBreakKeystrokeReadsAs3) {
  Run([&] {
    // The keystroke alone, without the break hook having run.
    machine_->keyboard().push(machine::KeyStroke{0, 0});
    // Its character is 0, which would otherwise announce an extended key; the read turns it into
    // 3, the code of Ctrl-C.
    EXPECT_EQ(GetKey(), 3);
  });
}

TEST_F(ConsoleKeyboardTest, CtrlBreakDuringAKeyReadEndsWithCaretCAndExitCode255) {
  SetKeys("Ctrl-Break");
  bool returned = false;
  const int exit_code = Run([&] {
    MoveCursor(5, 10);
    GetKey();
    // GetKey must end the run from inside, so this assignment is not reached.
    returned = true;
  });
  EXPECT_EQ(exit_code, kExitCtrlBreak);
  EXPECT_FALSE(returned);
  // The mark is written where the cursor stood, at column 5 of row 10, and a line end then takes
  // the cursor to column 1 of row 11.
  EXPECT_EQ(RowText(10, 5, 2), "^C");
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(CursorRow(), 11);
  EXPECT_EQ(out_.str(), "");
  EXPECT_EQ(err_.str(), "");
}

TEST_F(ConsoleKeyboardTest, CtrlBreakIsActedOnAfterTheNextWriteAndDropsWaitingKeys) {
  bool wrote_after = false;
  const int exit_code = Run([&] {
    // One key lies before the break and one after it; the empty buffer at the end shows that both
    // were dropped.
    machine_->keyboard().push(machine::KeyStroke{0x1E, 'a'});
    machine_->keyboard().press_ctrl_break();
    machine_->keyboard().push(machine::KeyStroke{0x30, 'b'});
    // Neither a key test nor a wait looks at the break flag.
    EXPECT_TRUE(KeyWaiting());
    WaitMs(10);
    MoveCursor(1, 3);
    // The string comes out whole before the break is acted on, so "^C" follows "ok" in columns 3
    // and 4, and the call does not return.
    WriteString("ok");
    wrote_after = true;
  });
  EXPECT_EQ(exit_code, kExitCtrlBreak);
  EXPECT_FALSE(wrote_after);
  EXPECT_EQ(RowText(3, 1, 4), "ok^C");
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(CursorRow(), 4);
  EXPECT_EQ(machine_->keyboard().size(), 0);
}

TEST_F(ConsoleKeyboardTest, ABreakFromAnEarlierRunIsForgotten) {
  // The program ends right after the key press, with no read or write that would act on it. The
  // next run does write, and must still end with 0.
  Run([&] { machine_->keyboard().press_ctrl_break(); });
  machine_->keyboard().clear();
  EXPECT_EQ(Run([&] { WriteString("fine"); }), 0);
}

TEST_F(ConsoleKeyboardTest, WaitMsAdvancesTheVirtualClockByExactlyThatMuch) {
  Run([&] {
    const machine::MachineTime start = machine_->now();
    WaitMs(0);
    EXPECT_EQ(machine_->now(), start);
    WaitMs(250);
    EXPECT_EQ(machine_->now() - start, 250'000'000);
    // The largest 16-bit count is 65'535'000'000 ns, more than 32 bits hold, so the clock and the
    // conversion both need a wider type.
    WaitMs(65535);
    EXPECT_EQ(machine_->now() - start, 250'000'000 + 65'535'000'000);
  });
}

}  // namespace
}  // namespace vel3::platform::testing
