#pragma once

namespace vel3::shell {

// The program's main routine: the title sequence, the main loop of menu and
// sections, and the exit sequence, which ends the program with exit code 0.
void MainRoutine();

}  // namespace vel3::shell
