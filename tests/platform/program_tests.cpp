// Program start and end: cleared globals, the one way out, runtime errors.

#include <regex>
#include <string>

#include "platform/arithmetic.h"
#include "platform/console.h"
#include "platform/io_result.h"
#include "platform/program.h"
#include "platform/program_global.h"
#include "platform/str.h"
#include "platform/text_file.h"
#include "platform_test_machine.h"

namespace vel3::platform::testing {
namespace {

// Mixes a number, a string and a byte table, so the zeroing is seen on each kind of storage; a
// zeroed Str30 reads as the empty string.
struct ModuleGlobals {
  std::int16_t counter;
  Str30 name;
  std::uint8_t table[20];
};

ModuleGlobals Globals;
// Built during static initialisation, so the global is known before a test's first Run.
const ProgramGlobal kGlobals{Globals};

std::int32_t Table[64];
const ProgramGlobal kTable{Table};

using ProgramTest = PlatformTest;

// The first run alone would prove little, since statics start at zero anyway. Runs two and three
// find zeros only if the values left by the run before were cleared.
TEST_F(ProgramTest, EveryRegisteredGlobalIsZeroWhenARunStarts) {
  for (int run = 0; run < 3; ++run) {
    Run([&] {
      EXPECT_EQ(Globals.counter, 0);
      EXPECT_EQ(Globals.name.length(), 0);
      for (const std::uint8_t byte : Globals.table)
        EXPECT_EQ(byte, 0);
      for (const std::int32_t value : Table)
        EXPECT_EQ(value, 0);
      Globals.counter = 99;
      Globals.name = "left over";
      // The last elements are dirtied, so clearing that stops short of the end of either array
      // shows in the next run.
      Globals.table[19] = 1;
      Table[63] = -1;
    });
  }
}

TEST_F(ProgramTest, TheRoutineReturningIsExitCode0) {
  EXPECT_EQ(Run([] {}), 0);
  EXPECT_EQ(out_.str(), "");
}

// EndProgram does not come back to its caller: the flag stays false, 7 becomes the result of Run,
// and neither stream gets any text.
TEST_F(ProgramTest, EndProgramEndsAtOnceWithItsCode) {
  bool went_on = false;
  EXPECT_EQ(Run([&] {
              EndProgram(7);
              went_on = true;
            }),
            7);
  EXPECT_FALSE(went_on);
  EXPECT_EQ(out_.str(), "");
  EXPECT_EQ(err_.str(), "");
}

// The open leaves result 2 pending, the read leaves it in place, and CheckIo ends the run with
// that number as the exit code.
TEST_F(ProgramTest, AFailedOpenIsReportedByTheCheckAfterTheFirstRead) {
  const int exit_code = Run([] {
    TextFile f;
    OpenText(f, "Vel3.Dat");
    Str255 line;
    ReadLine(f, line);
    CheckIo();
  });
  EXPECT_EQ(exit_code, 2);
  // Standard output gets the number padded to three digits, a location of two four-digit
  // hexadecimal halves, and CR LF; the fuller message on standard error ends in LF alone.
  EXPECT_TRUE(std::regex_match(out_.str(),
                               std::regex("Runtime error 002 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n")))
      << out_.str();
  EXPECT_EQ(err_.str(),
            "vel3: Vel3.Dat: file not found in the magazine folder (runtime error 2)\n");
}

// ReadInteger meets "twelve" and leaves 106 pending. SkipLine neither reports nor replaces it, so
// CheckIo is the call that ends the run.
TEST_F(ProgramTest, ANumberThatIsNotOneIsRuntimeError106) {
  WriteFile("Vel3.Dat", "twelve\r\n");
  EXPECT_EQ(Run([] {
              TextFile f;
              OpenText(f, "Vel3.Dat");
              ReadInteger(f);
              SkipLine(f);
              CheckIo();
            }),
            106);
  EXPECT_TRUE(out_.str().starts_with("Runtime error 106 at ")) << out_.str();
  EXPECT_EQ(err_.str(), "vel3: Vel3.Dat: a number was expected (runtime error 106)\n");
}

// One call site, used from two runs.
void CheckHere() {
  CheckIo();
}

TEST_F(ProgramTest, TheLocationNamesTheCallThatFailed) {
  const auto fail_at = [&](void (*check)()) {
    Run([&] {
      SetIoResult(5, "x", IoOperation::kOpen);
      check();
    });
    // Returned by value, so the text survives the next Run, which starts its streams empty: after
    // three failures err_ still holds one message.
    return out_.str();
  };
  const std::string first = fail_at(CheckHere);
  EXPECT_EQ(fail_at(CheckHere), first);
  // The lambda holds a CheckIo call of its own, so its location differs from the one CheckHere
  // reports both times.
  EXPECT_NE(fail_at([] { CheckIo(); }), first);
  EXPECT_EQ(err_.str(), "vel3: x: access denied (runtime error 5)\n");
}

TEST_F(ProgramTest, FetchIoResultGivesThePendingResultAndClearsIt) {
  EXPECT_EQ(Run([] {
              EXPECT_EQ(FetchIoResult(), 0);
              CheckIo();
              SetIoResult(100, "a.bin", IoOperation::kRead);
              EXPECT_EQ(FetchIoResult(), 100);
              EXPECT_EQ(FetchIoResult(), 0);
              CheckIo();
            }),
            0);
  EXPECT_EQ(out_.str(), "");
}

// The first run ends normally with result 2 unfetched; CheckIo in the second run finds nothing
// pending and lets it end with 0.
TEST_F(ProgramTest, APendingResultDoesNotOutliveItsRun) {
  Run([] { SetIoResult(2, "gone", IoOperation::kOpen); });
  EXPECT_EQ(Run([] { CheckIo(); }), 0);
}

TEST_F(ProgramTest, DivisionByZeroIsRuntimeError200) {
  struct Case {
    const char* what;
    void (*divide)();
  };
  // The overflowing case is INT32_MIN / -1, whose quotient 2147483648 is one more than INT32_MAX.
  // C++ leaves that division undefined, so it has to be caught before dividing, as a zero divisor
  // is.
  const Case cases[] = {
      {"integer", [] { IntegerDivide(7, 0); }},
      {"remainder", [] { IntegerRemainder(7, 0); }},
      {"overflowing quotient", [] { IntegerDivide(INT32_MIN, -1); }},
      {"real", [] { RealDivide(16.0, 0.0); }},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.divide), 200) << c.what;
    EXPECT_TRUE(out_.str().starts_with("Runtime error 200 at ")) << c.what;
    EXPECT_EQ(err_.str(), "vel3: division by zero (runtime error 200)\n") << c.what;
  }
}

// -7 / 2 is -3.5 and becomes -3, not -4; the remainder takes the dividend's sign, as -7 - (-3 * 2)
// = -1.
TEST_F(ProgramTest, DivisionsTruncateTowardZero) {
  Run([] {
    EXPECT_EQ(IntegerDivide(7, -2), -3);
    EXPECT_EQ(IntegerDivide(-7, 2), -3);
    EXPECT_EQ(IntegerRemainder(-7, 2), -1);
    EXPECT_EQ(IntegerDivide(255, 16), 15);
    EXPECT_DOUBLE_EQ(RealDivide(20.0, 32.0), 0.625);
  });
}

TEST_F(ProgramTest, TheBreakHookIsRemovedWhenTheRunEnds) {
  Run([] {});
  // A Ctrl-Break between runs reaches no program.
  machine_->keyboard().press_ctrl_break();
  machine_->keyboard().clear();
  EXPECT_EQ(Run([] { WriteString("still here"); }), 0);
}

TEST_F(ProgramTest, AnyOtherExceptionPassesThroughAndTheRunIsTidiedUp) {
  WriteFile("a.txt", "a");
  EXPECT_THROW(Run([] {
                 TextFile f;
                 OpenText(f, "a.txt");
                 throw std::runtime_error("front end stopped");
               }),
               std::runtime_error);
  // The machine's handles were given back: all fifteen open again.
  Run([] {
    // Fifteen is the full number of handles, so a single one still held by the run that threw
    // would make the last open fail.
    TextFile files[15];
    for (TextFile& f : files)
      OpenText(f, "a.txt");
    // One fetch after the loop is enough, because the first failure stays pending through later
    // opens.
    EXPECT_EQ(FetchIoResult(), 0);
  });
}

}  // namespace
}  // namespace vel3::platform::testing
