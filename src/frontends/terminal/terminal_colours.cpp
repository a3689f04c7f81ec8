#include "frontends/terminal/terminal_colours.h"

#include <curses.h>
#include <term.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vel3::frontends {
namespace {

constexpr const std::array<Rgb, 16>& kTextColours = machine::kDefaultTextColours;

// The xterm colour cube's six levels, for colours 16-231.
constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

// How different two colours look: the "red mean" weighting of the squared
// differences, which follows the eye far better than plain RGB distance at
// the cost of a multiplication or two.
long Difference(const Rgb& a, const Rgb& b) {
  const long red_mean = (a.red + b.red) / 2;
  const long red = a.red - b.red;
  const long green = a.green - b.green;
  const long blue = a.blue - b.blue;
  return ((512 + red_mean) * red * red >> 8) + 4 * green * green +
         ((767 - red_mean) * blue * blue >> 8);
}

Rgb ColourOf256(int index) {
  if (index >= 232) {
    const auto level = static_cast<std::uint8_t>(8 + 10 * (index - 232));
    return {level, level, level};
  }
  const int cube = index - 16;
  return {static_cast<std::uint8_t>(kCubeLevels[cube / 36]),
          static_cast<std::uint8_t>(kCubeLevels[cube / 6 % 6]),
          static_cast<std::uint8_t>(kCubeLevels[cube % 6])};
}

// Colours 0-15 are left out: every terminal has its own idea of them.
int Nearest256(const Rgb& colour) {
  int nearest = 16;
  long nearest_difference = Difference(colour, ColourOf256(16));
  for (int index = 17; index < 256; ++index) {
    const long difference = Difference(colour, ColourOf256(index));
    if (difference < nearest_difference) {
      nearest = index;
      nearest_difference = difference;
    }
  }
  return nearest;
}

bool HasFlag(const char* name) {
  return tigetflag(const_cast<char*>(name)) > 0;
}

}  // namespace

int NearestTextColour(const Rgb& colour) {
  int nearest = 0;
  for (int index = 1; index < static_cast<int>(kTextColours.size()); ++index) {
    if (Difference(colour, kTextColours[index]) < Difference(colour, kTextColours[nearest]))
      nearest = index;
  }
  return nearest;
}

std::optional<ColourKind> ColourKindNamed(std::string_view name) {
  if (name == "24bit")
    return ColourKind::k24Bit;
  if (name == "256")
    return ColourKind::k256;
  if (name == "16")
    return ColourKind::k16;
  if (name == "8")
    return ColourKind::k8;
  return std::nullopt;
}

ColourKind ColourKindOfTerminal() {
  const char* colour_term = std::getenv("COLORTERM");
  if (colour_term != nullptr &&
      (std::strcmp(colour_term, "truecolor") == 0 || std::strcmp(colour_term, "24bit") == 0)) {
    return ColourKind::k24Bit;
  }
  // The terminal's entry, read without writing anything to the terminal and
  // given back at once; a terminal without one has the fewest colours.
  int error = 0;
  if (setupterm(nullptr, -1, &error) != OK)
    return ColourKind::k8;
  ColourKind kind = ColourKind::k8;
  const int colours = tigetnum(const_cast<char*>("colors"));
  if (HasFlag("RGB") || HasFlag("Tc")) {
    kind = ColourKind::k24Bit;
  } else if (colours >= 256) {
    kind = ColourKind::k256;
  } else if (colours >= 16) {
    kind = ColourKind::k16;
  }
  del_curterm(cur_term);
  return kind;
}

void AppendColourParameters(ColourKind kind, bool background, const Rgb& colour, std::string& out) {
  char text[24];
  switch (kind) {
    case ColourKind::k24Bit:
      std::snprintf(text, sizeof text, "%d;2;%u;%u;%u", background ? 48 : 38, colour.red,
                    colour.green, colour.blue);
      break;
    case ColourKind::k256:
      std::snprintf(text, sizeof text, "%d;5;%d", background ? 48 : 38, Nearest256(colour));
      break;
    case ColourKind::k16:
    case ColourKind::k8: {
      // With 8 colours a bright colour shows as its dark one, as on a
      // monochrome-brightness terminal, rather than as some other hue.
      const int vga = NearestTextColour(colour) & (kind == ColourKind::k16 ? 15 : 7);
      const int base = (background ? 40 : 30) + ((vga & 8) != 0 ? 60 : 0);
      std::snprintf(text, sizeof text, "%d", base + machine::kAnsiNumberOfColour[vga & 7]);
      break;
    }
  }
  out += text;
}

}  // namespace vel3::frontends
