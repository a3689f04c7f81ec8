#include "frontends/terminal/terminal_colours.h"

#include <curses.h>
#include <strings.h>
#include <sys/stat.h>
#include <term.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "machine/colour_matching/nearest_colour.h"

namespace vel3::frontends {
namespace {

constexpr const std::array<Rgb, 16>& kTextColours = machine::kDefaultTextColours;

bool HasFlag(const char* name) {
  return tigetflag(const_cast<char*>(name)) > 0;
}

bool HasString(const char* name) {
  const char* value = tigetstr(const_cast<char*>(name));
  return value != nullptr && value != reinterpret_cast<const char*>(-1);
}

bool NamedIgnoringCase(const char* value, std::initializer_list<const char*> names) {
  return value != nullptr && std::ranges::any_of(names, [value](const char* name) {
           return strcasecmp(value, name) == 0;
         });
}

// The folders ncurses looks in for a terminal's entry, in its order.
std::vector<std::string> TerminfoFolders() {
  std::vector<std::string> folders;
  const std::vector<std::string> system = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};
  if (const char* terminfo = std::getenv("TERMINFO"); terminfo != nullptr && *terminfo != '\0')
    folders.emplace_back(terminfo);
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    folders.push_back(std::string(home) + "/.terminfo");
  if (const char* dirs = std::getenv("TERMINFO_DIRS"); dirs != nullptr && *dirs != '\0') {
    const std::string_view list(dirs);
    std::size_t start = 0;
    while (start <= list.size()) {
      const std::size_t end = std::min(list.find(':', start), list.size());
      // An empty entry stands for the system's folders.
      if (end == start)
        folders.insert(folders.end(), system.begin(), system.end());
      else
        folders.emplace_back(list.substr(start, end - start));
      start = end + 1;
    }
  } else {
    folders.insert(folders.end(), system.begin(), system.end());
  }
  return folders;
}

// The file ncurses would open for terminal `name`: the first that exists of
// its folders, under the name's first letter or its code in hexadecimal.
std::optional<std::string> TerminfoEntryOf(std::string_view name) {
  if (name.empty() || name.find('/') != std::string_view::npos)
    return std::nullopt;
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(name.front()));
  for (const std::string& folder : TerminfoFolders()) {
    for (const std::string& letter : {std::string(1, name.front()), std::string(hex)}) {
      std::string path = folder + '/' + letter + '/' + std::string(name);
      struct stat status {};
      if (stat(path.c_str(), &status) == 0)
        return path;
    }
  }
  return std::nullopt;
}

bool IsRegularFile(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// The text colours a terminal tells apart in colours of `kind`, as the
// foreground or the background shows them.
int LookOf(ColourKind kind, bool background, int text_colour) {
  if (kind == ColourKind::k8WithoutBold || (kind == ColourKind::k8 && background))
    return text_colour & 7;
  return text_colour;
}

}  // namespace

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

TerminalColours ColoursOfTerminal() {
  TerminalColours colours;
  const char* term = std::getenv("TERM");
  const std::optional<std::string> entry = TerminfoEntryOf(term != nullptr ? term : "");
  if (entry && !IsRegularFile(*entry)) {
    colours.kind = ColourKind::k16;
    colours.warning = "the terminfo entry " + *entry +
                      " is not a regular file and was not read; drawing in 16 colours";
  } else if (int error = 0; entry && setupterm(nullptr, -1, &error) == OK) {
    // The terminal's entry, read without writing anything to the terminal
    // and given back at once; a terminal without one has the fewest colours.
    colours.bold = HasString("bold");
    const int count = tigetnum(const_cast<char*>("colors"));
    if (HasFlag("RGB") || HasFlag("Tc")) {
      colours.kind = ColourKind::k24Bit;
    } else if (count >= 256) {
      colours.kind = ColourKind::k256;
    } else if (count >= 16) {
      colours.kind = ColourKind::k16;
    } else {
      colours.kind = WithBoldOf(ColourKind::k8, colours.bold);
    }
    del_curterm(cur_term);
  }
  if (NamedIgnoringCase(std::getenv("COLORTERM"), {"truecolor", "24bit"}))
    colours.kind = ColourKind::k24Bit;
  return colours;
}

ColourKind WithBoldOf(ColourKind kind, bool bold) {
  if (kind == ColourKind::k8 && !bold)
    return ColourKind::k8WithoutBold;
  return kind;
}

Rgb ForegroundSeenOn(ColourKind kind, const Rgb& foreground, const Rgb& background) {
  if (kind == ColourKind::k24Bit || kind == ColourKind::k256 || foreground == background)
    return foreground;
  const int background_look = LookOf(kind, true, machine::NearestTextColour(background));
  const int nearest_text_colour = machine::NearestTextColour(foreground);
  if (LookOf(kind, false, nearest_text_colour) != background_look)
    return foreground;
  // The same hue in the other brightness first: with 8 colours and bold, a
  // dark colour on a background of its hue becomes its bright one, bold.
  const int partner = nearest_text_colour ^ 8;
  if (LookOf(kind, false, partner) != background_look)
    return kTextColours[partner];
  machine::TextColourSet drawn_otherwise = 0;
  for (int index = 0; index < static_cast<int>(kTextColours.size()); ++index) {
    if (LookOf(kind, false, index) != background_look)
      drawn_otherwise |= static_cast<machine::TextColourSet>(1u << index);
  }
  return kTextColours[machine::NearestTextColour(foreground, drawn_otherwise)];
}

void AppendColourParameters(ColourKind kind, bool background, const Rgb& colour, std::string& out) {
  char text[24];
  switch (kind) {
    case ColourKind::k24Bit:
      std::snprintf(text, sizeof text, "%d;2;%u;%u;%u", background ? 48 : 38, colour.red,
                    colour.green, colour.blue);
      break;
    case ColourKind::k256:
      std::snprintf(text, sizeof text, "%d;5;%d", background ? 48 : 38,
                    machine::NearestXtermColour(colour));
      break;
    case ColourKind::k16: {
      const int vga = machine::NearestTextColour(colour);
      const int base = (background ? 40 : 30) + ((vga & 8) != 0 ? 60 : 0);
      std::snprintf(text, sizeof text, "%d", base + machine::kAnsiNumberOfColour[vga & 7]);
      break;
    }
    case ColourKind::k8:
    case ColourKind::k8WithoutBold: {
      // A bright colour that cannot be bold shows as its dark one, as on a
      // monochrome-brightness terminal, rather than as some other hue.
      const int vga = machine::NearestTextColour(colour);
      const int ansi = machine::kAnsiNumberOfColour[vga & 7];
      if (background || kind == ColourKind::k8WithoutBold)
        std::snprintf(text, sizeof text, "%d", (background ? 40 : 30) + ansi);
      else
        std::snprintf(text, sizeof text, "%d;%d", (vga & 8) != 0 ? 1 : 22, 30 + ansi);
      break;
    }
  }
  out += text;
}

}  // namespace vel3::frontends
