#pragma once

// The colours a terminal can show, and the escape sequences (SGR) that give a
// cell its colours in each kind: 24-bit (38;2;r;g;b), 256 colours (38;5;n,
// the nearest of the xterm colour cube and grey ramp), the 16 ANSI colours
// (30-37 and 90-97, backgrounds 40-47 and 100-107) or the 8 (30-37, 40-47),
// the nearest of the text mode's colours, in the VGA's order; nearest as
// machine/colour_matching/nearest_colour.h measures it. With 8, a
// bright foreground is its dark colour in bold (1), which most such terminals
// (the Linux console, xterm, screen) show bright, and a dark one is not bold
// (22); a terminal without bold shows it as its dark colour, and a bright
// background is always its dark colour.

#include <optional>
#include <string>
#include <string_view>

#include "frontends/terminal/terminal_screen.h"

namespace vel3::frontends {

enum class ColourKind { k24Bit, k256, k16, k8, k8WithoutBold };

// The name --colours takes for each kind: "24bit", "256", "16", "8" (bright
// as bold).
std::optional<ColourKind> ColourKindNamed(std::string_view name);

struct TerminalColours {
  ColourKind kind = ColourKind::k8WithoutBold;
  // Whether the terminal can show bold, which 8 colours need for the bright.
  bool bold = false;
  // A problem with the terminal's entry that the user should hear of.
  std::string warning;
};

// The colours the terminal says it can show: 24-bit when COLORTERM is
// truecolor or 24bit (in any case) or the terminfo entry of TERM has RGB or
// Tc, else by terminfo's colours (256, 16), else 8; the 8 with bold only
// when the entry has bold. An entry found that is no regular file (a FIFO
// would hang the reader, a device do worse) is not read: 16 colours, with a
// warning.
TerminalColours ColoursOfTerminal();

// `kind` on a terminal that has bold or not: 8 colours shown with bold only
// where there is bold.
ColourKind WithBoldOf(ColourKind kind, bool bold);

// The foreground to give a cell so that it does not look like its background
// in colours of `kind`: `foreground` itself, unless it would be drawn in the
// background's colour while the two differ; then its hue in the other
// brightness if that is drawn otherwise, else the nearest text colour that is.
Rgb ForegroundSeenOn(ColourKind kind, const Rgb& foreground, const Rgb& background);

// The SGR parameters (without ESC [ and m) that set the foreground or the
// background to the colour nearest `colour` of that kind.
void AppendColourParameters(ColourKind kind, bool background, const Rgb& colour, std::string& out);

}  // namespace vel3::frontends
