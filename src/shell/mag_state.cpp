/*
 * Defines the shell's shared state and registers it for clearing at start-up.
 */
#include "shell/mag_state.h"

#include "platform/program_global.h"

namespace vel3::shell {

MagStateRecord MagState;
const platform::ProgramGlobal kMagStateGlobal{MagState};

}  // namespace vel3::shell
