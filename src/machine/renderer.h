#pragma once

// Draws one frame of the text display as a VGA shows mode 3: 720 x 400
// pixels of 9-dot (or 8-dot) character cells, 400 scan lines laid out by the
// CRTC, glyphs from the character maps in plane 2, colours through the
// attribute controller and the DAC, blinking characters and the cursor. Each
// scan line shows memory, registers and DAC as they stood when the beam began
// it.

#include <array>
#include <cstdint>
#include <span>

#include "machine/frame.h"
#include "machine/vga_colours.h"
#include "machine/vga_display_registers.h"
#include "machine/vga_memory.h"

namespace vel3::machine {

struct RenderInput {
  FrameRegisters registers;
  const Planes& planes;
  // The first palette starts at line 0; the others in ascending line order.
  std::span<const LinePalette> palettes;
  // The frame's number since power-on, which sets the blink phases.
  std::uint64_t frame_number = 0;
  // When the program wrote memory while the beam drew the frame: brings
  // `planes` to each line as it stood when the beam began it.
  MemoryReplay* memory = nullptr;
  // The lines drawn; the others keep the pixels they have.
  FrameLines lines = {};
};

void render_frame(const RenderInput& input, FramePixels rgba);

// The pixel of render_frame_indices that shows black, outside the cells: the
// right of an 8-dot display, a screen switched off.
inline constexpr std::uint8_t kBlackIndex = 16;

// The pixels that the values of render_frame_indices stand for: the sixteen
// text colours, then black.
using IndexedColours = std::array<std::uint32_t, kBlackIndex + 1>;
IndexedColours indexed_colours(const TextColourPixels& text_colours);

// The frame as each pixel's text colour (0-15) or kBlackIndex, for a frame
// of one palette: indexed_colours(input.palettes[0].pixels) are the pixels
// these stand for.
void render_frame_indices(const RenderInput& input, FrameIndices indices);

}  // namespace vel3::machine
