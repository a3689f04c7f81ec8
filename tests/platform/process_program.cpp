// Small programs run through the vel3 command's own machinery, so that tests
// can watch a whole process end: its standard output, standard error and exit
// status. The first argument names the program; the rest go to the command.
//
//   platform_process_program end-program [vel3 options]
//   platform_process_program runtime-error [vel3 options]
//   platform_process_program ctrl-break --keys Ctrl-Break [vel3 options]

#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/console.h"
#include "platform/io_result.h"
#include "platform/program.h"
#include "platform/text_file.h"

namespace {

using vel3::platform::Str255;

void EndsWithEndProgram() {
  vel3::platform::WriteString("farewell");
  vel3::platform::EndProgram(7);
}

void EndsWithARuntimeError() {
  vel3::platform::TextFile index;
  vel3::platform::OpenText(index, "Vel3.Dat");
  Str255 line;
  vel3::platform::ReadLine(index, line);
  vel3::platform::CheckIo();
}

void EndsThroughCtrlBreak() {
  vel3::platform::MoveCursor(1, 5);
  for (;;)
    vel3::platform::GetKey();
}

}  // namespace

int main(int argc, char** argv) {
  const std::map<std::string, void (*)()> programs = {
      {"end-program", EndsWithEndProgram},
      {"runtime-error", EndsWithARuntimeError},
      {"ctrl-break", EndsThroughCtrlBreak},
  };
  if (argc < 2 || !programs.contains(argv[1])) {
    std::cerr << "usage: platform_process_program end-program|runtime-error|ctrl-break "
                 "[vel3 options]\n";
    return 64;
  }
  void (*const routine)() = programs.at(argv[1]);
  std::vector<const char*> arguments{argv[0]};
  for (int i = 2; i < argc; ++i)
    arguments.push_back(argv[i]);
  return vel3::app::RunVel3(static_cast<int>(arguments.size()), arguments.data(),
                            [routine](vel3::machine::Machine& machine) {
                              return vel3::platform::RunProgram(machine, routine, std::cout,
                                                                std::cerr);
                            });
}
