// The type-ahead buffer, the keyboard BIOS on top of it, and the DOS flush.

#include <gtest/gtest.h>

#include <vector>

#include "machine/keyboard.h"
#include "machine/run_stopped.h"
#include "test_machine.h"

namespace vel3::machine::testing {
namespace {

// Every letter gets the same scan code, so the tests tell these keys apart by character alone.
KeyStroke Letter(char c) {
  return KeyStroke{0x1E, static_cast<std::uint8_t>(c)};
}

TEST(TypeAheadBuffer, HoldsFifteenKeysAndDropsTheSixteenth) {
  Keyboard keyboard;
  for (int i = 0; i < Keyboard::kCapacity; ++i) {
    EXPECT_TRUE(keyboard.push(Letter(static_cast<char>('a' + i))));
  }
  EXPECT_FALSE(keyboard.push(Letter('z')));
  EXPECT_EQ(keyboard.size(), 15);
  std::vector<char> order;
  // An empty buffer pops as nullopt, which ends the loop. The fifteen letters a to o come out in
  // the order typed, and the refused z has displaced none of them.
  while (std::optional<KeyStroke> key = keyboard.pop())
    order.push_back(static_cast<char>(key->character));
  EXPECT_EQ(std::string(order.begin(), order.end()), "abcdefghijklmno");
}

TEST(TypeAheadBuffer, WrapsAroundAsKeysComeAndGo) {
  Keyboard keyboard;
  // Forty keys pass through one at a time, more than twice the capacity of 15, so a buffer that
  // did not reuse its places would refuse a push.
  for (int round = 0; round < 40; ++round) {
    ASSERT_TRUE(keyboard.push(Letter(static_cast<char>('a' + round % 26))));
    ASSERT_EQ(keyboard.pop()->character, 'a' + round % 26);
  }
  EXPECT_TRUE(keyboard.empty());
}

// The hook runs within press_ctrl_break, before any key is popped, and the zero word is still
// there to be read afterwards.
TEST(TypeAheadBuffer, CtrlBreakStoresAZeroWordAndCallsTheHook) {
  Keyboard keyboard;
  int calls = 0;
  keyboard.set_break_hook([&calls] { ++calls; });
  keyboard.press_ctrl_break();
  EXPECT_EQ(calls, 1);
  const std::optional<KeyStroke> key = keyboard.pop();
  ASSERT_TRUE(key);
  EXPECT_EQ(key->scan_code, 0);
  EXPECT_EQ(key->character, 0);
}

TEST(TypeAheadBuffer, CtrlBreakCallsTheHookEvenWhenTheBufferIsFull) {
  Keyboard keyboard;
  int calls = 0;
  keyboard.set_break_hook([&calls] { ++calls; });
  // Fills every place first, so the hook's call cannot depend on the zero word finding room.
  for (int i = 0; i < Keyboard::kCapacity; ++i)
    keyboard.push(Letter('a'));
  keyboard.press_ctrl_break();
  EXPECT_EQ(calls, 1);
}

TEST(KeyboardBios, ReadTakesTheNextScriptedKeyWhenTheBufferIsEmpty) {
  TestMachine test("Up Enter");
  const KeyStroke up = test.machine.bios_read_key();
  EXPECT_EQ(up.scan_code, 0x48);
  EXPECT_EQ(up.character, 0);
  EXPECT_EQ(test.machine.bios_read_key().character, 0x0D);
  // The script held two keys. A third read could wait forever, so the machine ends the run with an
  // exception.
  EXPECT_THROW(test.machine.bios_read_key(), RunStopped);
}

TEST(KeyboardBios, PeekShowsAKeyWithoutTakingIt) {
  TestMachine test("Esc");
  const std::optional<KeyStroke> peeked = test.machine.bios_peek_key();
  ASSERT_TRUE(peeked);
  EXPECT_EQ(peeked->character, 0x1B);
  // A second peek still finds the key, and the read after it gets the same one. Once that is taken
  // the script is used up, and even a peek throws.
  EXPECT_TRUE(test.machine.bios_peek_key());
  EXPECT_EQ(test.machine.bios_read_key().character, 0x1B);
  EXPECT_THROW(test.machine.bios_peek_key(), RunStopped);
}

TEST(KeyboardBios, PeekFindsNothingBeforeATimedKeyIsDue) {
  TestMachine test("+100 Esc");
  EXPECT_FALSE(test.machine.bios_peek_key());
  // One millisecond short of the key's time; the further 20 ms bring the wait to 119 ms, past the
  // 100 at which it falls due.
  test.machine.wait_ms(99);
  EXPECT_FALSE(test.machine.bios_peek_key());
  test.machine.wait_ms(20);
  EXPECT_TRUE(test.machine.bios_peek_key());
}

TEST(KeyboardBios, ReadWaitsInMachineTimeForATimedKey) {
  TestMachine test("+250 Enter");
  EXPECT_EQ(test.machine.bios_read_key().character, 0x0D);
  // Machine time is in nanoseconds, so the read must end within the millisecond that starts at 250
  // ms.
  EXPECT_GE(test.machine.now(), 250'000'000);
  EXPECT_LT(test.machine.now(), 251'000'000);
  EXPECT_GT(test.front_end.frames_presented(), 15u) << "frames go on while it waits";
}

TEST(KeyboardBios, TheBreakHookSeesCtrlBreakTheMomentItArrives) {
  TestMachine test("+30 Ctrl-Break");
  int calls = 0;
  test.machine.set_break_hook([&calls] { ++calls; });
  // No key is read during the wait, so the hook's call at 30 ms comes from the passing of time
  // alone.
  test.machine.wait_ms(50);
  EXPECT_EQ(calls, 1);
  const KeyStroke key = test.machine.bios_read_key();
  EXPECT_EQ(key.scan_code, 0);
  EXPECT_EQ(key.character, 0);
}

TEST(DosFlush, EmptiesTheBufferForEitherInputFunction) {
  // Function 0x00 only flushes, while 0x06 goes on to direct input, which does not wait; nullopt
  // says that it found no key.
  for (std::uint8_t function : {0x00, 0x06}) {
    TestMachine test;
    test.machine.keyboard().push(Letter('a'));
    test.machine.keyboard().push(Letter('b'));
    EXPECT_EQ(test.machine.dos_flush_keyboard(function), std::nullopt);
    EXPECT_TRUE(test.machine.keyboard().empty()) << "function " << int{function};
  }
}

TEST(DosFlush, DirectInputDoesNotAskTheFrontEndForAKey) {
  // The scripted key must survive for the program's next key wait.
  TestMachine test("Enter");
  // Enter is already available in the script, so an empty result shows that only the buffer was
  // looked at.
  EXPECT_EQ(test.machine.dos_flush_keyboard(0x06), std::nullopt);
  EXPECT_EQ(test.machine.bios_read_key().character, 0x0D);
}

}  // namespace
}  // namespace vel3::machine::testing
