#pragma once

// The text display as cells, for everyone who reads the adapter that way
// instead of by its pixels: the renderer, the terminal, the tools. It says,
// once for all of them, where the character maps lie in plane 2, how a cell's
// character and attribute become a glyph, two text colours and a blink, and
// which 25 rows of 80 cells a frame shows, in which colours, with the cursor
// where.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "machine/text_colours.h"
#include "machine/vga_dac.h"
#include "machine/vga_display_registers.h"
#include "machine/vga_memory.h"

namespace vel3::machine {

inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 25;

// A glyph takes 32 bytes of its character map, of which mode 3 shows 16.
inline constexpr int kGlyphBytes = 32;
inline constexpr int kShownGlyphLines = 16;
inline constexpr int kCharacterMapBytes = 256 * kGlyphBytes;
inline constexpr int kCharacterMapCount = 8;

// Where character map `map` (0-7) starts in plane 2: its low two bits count
// 16 KB steps and its high bit adds 8 KB.
constexpr int character_map_base(int map) {
  return (map & 3) * 2 * kCharacterMapBytes + (map >> 2) * kCharacterMapBytes;
}

// A cell as the adapter shows it.
struct DecodedCell {
  std::uint8_t character = 0;
  // The character map (0-7) that draws its glyph: attribute bit 3 chooses
  // between the two the sequencer selects.
  std::uint8_t map = 0;
  // Text colours (0-15): the attribute's low four bits, and its high four,
  // or three with blink enabled.
  std::uint8_t foreground = 0;
  std::uint8_t background = 0;
  // Attribute bit 7 with blink enabled: the cell blinks.
  bool blinking = false;
  // A blinking cell in the off phase of its frame: only its background shows.
  bool hidden = false;

  bool operator==(const DecodedCell&) const = default;
};

// How a cell's attribute is read: with the adapter's blink enabled (as the
// magazine leaves it) bit 7 blinks and the background has three bits.
enum class AttributeBlink { kEnabled, kDisabled };

// How the registers of one frame, in its blink phase, decode every cell.
class CellDecoder {
 public:
  // Plain and bright cells from map 0, none blinking.
  CellDecoder() = default;
  CellDecoder(const DisplayRegisters& registers, std::uint64_t frame_number);
  // Cells read without the registers, by the blink alone, in its phase that
  // shows them (for their words and for pages): both maps 0.
  explicit CellDecoder(AttributeBlink blink)
      : blink_enabled_(blink == AttributeBlink::kEnabled), blinking_shown_(true) {}

  DecodedCell decode(std::uint8_t character, std::uint8_t attribute) const {
    DecodedCell cell;
    cell.character = character;
    cell.map = static_cast<std::uint8_t>((attribute & 0x08) != 0 ? bright_map_ : plain_map_);
    cell.foreground = attribute & 0x0F;
    cell.background = static_cast<std::uint8_t>(attribute >> 4);
    if (blink_enabled_) {
      cell.background &= 0x07;
      cell.blinking = (attribute & 0x80) != 0;
      cell.hidden = cell.blinking && !blinking_shown_;
    }
    return cell;
  }

 private:
  std::uint8_t plain_map_ = 0;
  std::uint8_t bright_map_ = 0;
  bool blink_enabled_ = false;
  bool blinking_shown_ = false;
};

// 0-based, on the 80 x 25 screen.
struct CellPosition {
  int row = 0;
  int column = 0;

  bool operator==(const CellPosition&) const = default;
};

// The screen of one frame as cells: the 25 rows of 80 that it shows, each
// row taken from the scan line at its middle (Vga::visible_cells), decoded
// in the frame's blink phase; the sixteen text colours as the attribute
// controller and the DAC show them; the glyphs of the character maps; the
// cursor. It reads the adapter's planes where they are, so it holds only
// while the adapter stands as it was when the view was taken. A view made
// with no adapter is a screen switched off.
class TextCellView {
 public:
  using Cells = std::array<DecodedCell, kTextRows * kTextColumns>;

  TextCellView();
  TextCellView(const DisplayRegisters& registers, const DacColours& dac, const Planes& planes,
               std::uint64_t frame_number);

  bool screen_off() const { return screen_off_; }
  const Cells& cells() const { return cells_; }
  const DecodedCell& at(int row, int column) const { return cells_[row * kTextColumns + column]; }
  // The colour a text colour (0-15) shows in.
  const Rgb& colour(int text_colour) const { return colours_[text_colour & 0x0F]; }
  // The lines of `code`'s glyph in character map `map` (0-7) that mode 3 shows.
  std::span<const std::uint8_t, kShownGlyphLines> glyph(int map, std::uint8_t code) const {
    return std::span<const std::uint8_t, kShownGlyphLines>(
        fonts_->data() + character_map_base(map & (kCharacterMapCount - 1)) + code * kGlyphBytes,
        kShownGlyphLines);
  }
  // The cell at the cursor location, when one of the screen's is.
  const std::optional<CellPosition>& cursor() const { return cursor_; }
  // The cursor is drawn: enabled, with its start line not below its end line.
  bool cursor_enabled() const { return cursor_enabled_; }

 private:
  bool screen_off_ = true;
  Cells cells_{};
  std::array<Rgb, 16> colours_{};
  const Plane* fonts_ = nullptr;
  std::optional<CellPosition> cursor_;
  bool cursor_enabled_ = false;
};

}  // namespace vel3::machine
