#pragma once

// The picture as the window's renderer draws it: the adapter's frame scaled
// sharply into its place in the window (each pixel repeated by a whole
// number, then filtered linearly the rest of the way). A renderer on a
// graphics card does both steps itself, through a texture it renders into;
// SDL's software renderer is given the picture scaled in software, at the
// size it is shown. Either way only the lines that changed are sent again;
// SDL's software renderer, which keeps its output from one presentation to
// the next, is also given only the lines of the picture that changed.

#include <SDL.h>

#include <memory>
#include <optional>

#include "frontends/window/window_options.h"
#include "machine/frame.h"
#include "picture/picture_fit.h"
#include "picture/sharp_scaling.h"

namespace vel3::frontends {

enum class Drawing {
  // The whole output: the window was exposed, resized or made anew.
  kWhole,
  // What changed since the last drawing, where the renderer's output still
  // holds that drawing; the whole output elsewhere.
  kChanges,
};

class WindowPicture {
 public:
  virtual ~WindowPicture() = default;

  // Lines `lines` of `frame` changed. Returns false when they could not be
  // sent to the renderer.
  virtual bool update(const machine::FrameImage& frame, picture::LineSpan lines) = 0;
  // Draws `frame` (the one whose changes were last given) into `place`, the
  // output around it black.
  virtual void draw(const machine::FrameImage& frame, picture::PixelRect place,
                    Drawing drawing) = 0;
};

// The picture for `renderer`, scaled as `scaling` says; null with SDL's
// error when the renderer cannot hold it.
std::unique_ptr<WindowPicture> CreateWindowPicture(SDL_Renderer* renderer, PictureScaling scaling);

// Fills the renderer's output outside `place` with black: the picture covers
// the rest, so that the whole output is drawn without drawing it twice.
void ClearAround(SDL_Renderer* renderer, picture::PixelRect place);

// The frame lines among `within` in which `a` and `b` differ, if any.
std::optional<picture::LineSpan> ChangedLines(const machine::FrameImage& a,
                                              const machine::FrameImage& b,
                                              picture::LineSpan within = {
                                                  0, machine::kFrameHeight - 1});

}  // namespace vel3::frontends
