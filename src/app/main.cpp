/*
 * Hands RunVel3 the arguments and a callback that runs MainRoutine on the given machine.
 */
#include <iostream>

#include "app/app.h"
#include "platform/program.h"
#include "shell/main_routine.h"

int main(int argc, char** argv) {
  return vel3::app::RunVel3(argc, argv, [](vel3::machine::Machine& machine) {
    return vel3::platform::RunProgram(machine, vel3::shell::MainRoutine, std::cout, std::cerr);
  });
}
