#pragma once

// When the adapter's picture changes by itself while the program waits for a
// key: only its blinks turn, every half cursor period (8 frames), and such a
// turn changes what is shown only when the cursor or a blinking cell is on
// the screen. A front end that sleeps until then wakes for nothing else.

#include <optional>

#include "machine/frame.h"

namespace vel3::machine {
class Vga;
}

namespace vel3::frontends {

// When the first frame after `now` in which the blinks turn is presented, at
// its vertical retrace.
machine::MachineTime NextBlinkTurn(machine::MachineTime now);

// When the first blink turn after `now` that changes the adapter's picture,
// as the adapter stands, is presented; none when no turn would.
std::optional<machine::MachineTime> NextBlinkTurnShown(const machine::Vga& vga,
                                                       machine::MachineTime now);

}  // namespace vel3::frontends
