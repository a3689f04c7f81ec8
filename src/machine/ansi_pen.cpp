/*
 * Compares two pens field by field and joins the parameters of those that differ into one SGR
 * sequence.
 */
#include "machine/ansi_pen.h"

#include "machine/text_colours.h"

namespace vel3::machine {

void AppendAnsiPenChange(std::uint8_t from, std::uint8_t to, std::string& out) {
  if (from == to)
    return;
  bool first = true;
  // The first parameter opens the sequence, later ones follow a semicolon: 07h to 8Fh gives
  // ESC[1;5m.
  auto add = [&](int parameter) {
    out += first ? "\x1b[" : ";";
    out += std::to_string(parameter);
    first = false;
  };
  if ((from & 0x08) != (to & 0x08))
    add((to & 0x08) != 0 ? 1 : 22);
  if ((from & 0x80) != (to & 0x80))
    add((to & 0x80) != 0 ? 5 : 25);
  if ((from & 0x07) != (to & 0x07))
    add(30 + kAnsiNumberOfColour[to & 0x07]);
  if ((from & 0x70) != (to & 0x70))
    add(40 + kAnsiNumberOfColour[(to >> 4) & 0x07]);
  out += 'm';
}

}  // namespace vel3::machine
