#include "tools/textart/render.h"

#include <algorithm>

#include "machine/machine.h"
#include "machine/text_cells.h"
#include "machine/unwatched_front_end.h"
#include "machine/vga.h"
#include "resources/mag_font.h"

namespace vel3::tools {
namespace {

constexpr int kScreenRows = 25;
constexpr std::uint32_t kTextMemory = 0xB8000;
constexpr std::uint8_t kLogoCharacter = 'c';
constexpr std::uint8_t kGlyphBytes = 16;
// Bit 5 of the start line switches the cursor off.
constexpr std::uint8_t kHiddenCursorStart = 0x26;
constexpr std::uint8_t kHiddenCursorEnd = 0x07;
constexpr std::uint16_t kInputStatus1 = 0x3DA;
constexpr std::uint16_t kAttributeController = 0x3C0;
constexpr std::uint16_t kAttributeControllerRead = 0x3C1;
constexpr std::uint8_t kAttributeModeControl = 0x10;
constexpr std::uint8_t kPaletteAddressSource = 0x20;
constexpr std::uint8_t kBlinkEnable = 0x08;

// The machine with the rows on its screen, set up as the magazine sets it.
class ScreenOfArt {
 public:
  ScreenOfArt(std::span<const TextArtRow> rows, RenderFont font, AttributeBit7 bit7) {
    if (font == RenderFont::kMagazine) {
      pc_.bios_load_user_font(resources::MagFont.data(), 256, 0, 0, kGlyphBytes);
      pc_.bios_load_user_font(resources::LogoGlyph.data(), 1, kLogoCharacter, 0, kGlyphBytes);
    }
    pc_.bios_set_cursor_shape(kHiddenCursorStart, kHiddenCursorEnd);
    if (bit7 == AttributeBit7::kBrightBackground) {
      // Reading input status 1 points the attribute controller's flip-flop at
      // the index; the index keeps palette address source (bit 5) set so the
      // screen stays on.
      pc_.in8(kInputStatus1);
      pc_.out8(kAttributeController, kAttributeModeControl | kPaletteAddressSource);
      const std::uint8_t mode = pc_.in8(kAttributeControllerRead);
      pc_.out8(kAttributeController, mode & ~kBlinkEnable);
    }
    std::uint32_t address = kTextMemory;
    for (int row = 0; row < kScreenRows; ++row) {
      const TextArtRow& cells = row < static_cast<int>(rows.size()) ? rows[row] : kBlankRow;
      for (const std::uint8_t byte : cells)
        pc_.write8(address++, byte);
    }
  }

  const machine::Vga& vga() { return pc_.vga(); }

 private:
  machine::UnwatchedFrontEnd front_end_;
  // The machine comes up in mode 3, as the power-on self test leaves it.
  machine::Machine pc_{front_end_, machine::MachineOptions{}};
};

}  // namespace

void RenderTextArt(std::span<const TextArtRow> rows, RenderFont font, machine::FramePixels rgba,
                   AttributeBit7 bit7) {
  ScreenOfArt(rows, font, bit7).vga().render(rgba);
}

machine::IndexedColours RenderTextArtIndices(std::span<const TextArtRow> rows, RenderFont font,
                                             machine::FrameIndices indices, AttributeBit7 bit7) {
  return ScreenOfArt(rows, font, bit7).vga().render_indices(indices);
}

std::array<std::uint32_t, 16> ModeThreeColours() {
  machine::UnwatchedFrontEnd front_end;
  machine::Machine pc(front_end, machine::MachineOptions{});
  const machine::TextCellView cells = pc.vga().text_cells(0);
  std::array<std::uint32_t, 16> colours{};
  for (std::size_t colour = 0; colour < colours.size(); ++colour) {
    const machine::Rgb& rgb = cells.colour(static_cast<int>(colour));
    colours[colour] = static_cast<std::uint32_t>(rgb.red << 16 | rgb.green << 8 | rgb.blue);
  }
  return colours;
}

}  // namespace vel3::tools
