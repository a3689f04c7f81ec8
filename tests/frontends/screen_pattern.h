#pragma once

// A screen for front-end tests: all 2000 cells written, every code in turn,
// in the 128 attributes without blinking, so that no two neighbours share
// both and the picture stays the same from frame to frame.

namespace vel3::machine {
class Machine;
}

namespace vel3::frontends::testing {

void WriteEveryCode(machine::Machine& machine);

}  // namespace vel3::frontends::testing
