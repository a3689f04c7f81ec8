#pragma once

// The colours a terminal can show, and the escape sequences (SGR) that give a
// cell its colours in each kind: 24-bit (38;2;r;g;b), 256 colours (38;5;n,
// the nearest of the xterm colour cube and grey ramp), the 16 ANSI colours
// (30-37 and 90-97, backgrounds 40-47 and 100-107) or the 8 (30-37, 40-47),
// the nearest of the text mode's colours, in the VGA's order (with 8, a
// bright colour as its dark one).

#include <optional>
#include <string>
#include <string_view>

#include "frontends/terminal/terminal_screen.h"

namespace vel3::frontends {

enum class ColourKind { k24Bit, k256, k16, k8 };

// The name --colours takes for each kind: "24bit", "256", "16", "8".
std::optional<ColourKind> ColourKindNamed(std::string_view name);

// The kind the terminal says it can show: 24-bit when COLORTERM is truecolor
// or 24bit or the terminfo entry of TERM has RGB or Tc, else by terminfo's
// colours (256, 16), else 8.
ColourKind ColourKindOfTerminal();

// The text mode's colour (0-15, in the VGA's order) nearest `colour`.
int NearestTextColour(const Rgb& colour);

// The SGR parameters (without ESC [ and m) that set the foreground or the
// background to the colour nearest `colour` of that kind.
void AppendColourParameters(ColourKind kind, bool background, const Rgb& colour, std::string& out);

}  // namespace vel3::frontends
