#include "platform/program.h"

#include <ostream>

#include "platform/console_state.h"
#include "platform/current_machine.h"
#include "platform/io_result.h"
#include "platform/open_files.h"
#include "platform/program_global.h"
#include "platform/runtime_error_report.h"

namespace vel3::platform {
namespace {

// Takes back what the start-up installed and what DOS would reclaim from an
// ending program, however the run ends (also when the front end stops it).
class RunScope {
 public:
  explicit RunScope(machine::Machine& machine) : binding_(machine) {
    ClearProgramGlobals();
    StartConsole();
  }
  ~RunScope() {
    StopConsole();
    CloseAllOpenFiles();
  }
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;

 private:
  MachineBinding binding_;
};

}  // namespace

int RunProgram(machine::Machine& machine, const std::function<void()>& main_routine,
               std::ostream& out, std::ostream& err) {
  ProgramEnd end;
  {
    RunScope run(machine);
    try {
      main_routine();
    } catch (const ProgramEnd& program_end) {
      end = program_end;
    }
    if (end.runtime_error != 0) {
      out << RuntimeErrorReport(end.runtime_error, end.location);
      err << RuntimeErrorExplanation(end.runtime_error, PendingIoFailure());
    }
  }
  out.flush();
  err.flush();
  return end.exit_code;
}

void EndProgram(std::uint8_t code) {
  throw ProgramEnd{code, 0, std::source_location()};
}

void RaiseRuntimeError(std::uint16_t number, std::source_location location) {
  throw ProgramEnd{number, number, location};
}

}  // namespace vel3::platform
