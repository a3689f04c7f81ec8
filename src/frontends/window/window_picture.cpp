/*
 * Chooses how frames are scaled for a renderer, blackens the margins around the picture and
 * narrows an update to the lines that differ between two frames. The functions keep no state of
 * their own: CreateWindowPicture settles the scaling once, and the object it returns embodies that
 * choice.
 */
#include "frontends/window/window_picture.h"

#include <cstring>

#include "frontends/window/renderer_scaled_picture.h"
#include "frontends/window/software_scaled_picture.h"

namespace vel3::frontends {
namespace {

constexpr std::size_t kLineBytes = machine::kFrameWidth * 4;

bool SameLine(const machine::FrameImage& a, const machine::FrameImage& b, int line) {
  const std::size_t offset = static_cast<std::size_t>(line) * kLineBytes;
  return std::memcmp(a.rgba.data() + offset, b.rgba.data() + offset, kLineBytes) == 0;
}

// A failed query counts as no graphics card, so the choice falls to software.
bool ScalesOnTheGraphicsCard(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0 &&
         (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
}

}  // namespace

std::unique_ptr<WindowPicture> CreateWindowPicture(SDL_Renderer* renderer, PictureScaling scaling) {
  if (scaling == PictureScaling::kChosenByRenderer) {
    scaling = ScalesOnTheGraphicsCard(renderer) ? PictureScaling::kWithRenderTargets
                                                : PictureScaling::kInSoftware;
  }
  if (scaling == PictureScaling::kWithRenderTargets)
    return RendererScaledPicture::Create(renderer);
  return std::make_unique<SoftwareScaledPicture>(renderer);
}

void ClearAround(SDL_Renderer* renderer, picture::PixelRect place) {
  picture::PixelSize output;
  if (SDL_GetRendererOutputSize(renderer, &output.width, &output.height) != 0)
    return;
  const int right = place.x + place.width;
  const int bottom = place.y + place.height;
  // The side strips span only the picture's height, so no corner is filled twice. An 800x600 place
  // at 100,100 in a 1000x800 output gives side strips of 100x600.
  const SDL_Rect around[] = {
      {0, 0, output.width, place.y},
      {0, bottom, output.width, output.height - bottom},
      {0, place.y, place.x, place.height},
      {right, place.y, output.width - right, place.height},
  };
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
  for (const SDL_Rect& rect : around) {
    // A strip has no area, or a negative one, where the picture reaches or passes the edge.
    if (rect.w > 0 && rect.h > 0)
      SDL_RenderFillRect(renderer, &rect);
  }
}

std::optional<picture::LineSpan> ChangedLines(const machine::FrameImage& a,
                                              const machine::FrameImage& b,
                                              picture::LineSpan within) {
  int first = within.first;
  while (first <= within.last && SameLine(a, b, first))
    ++first;
  if (first > within.last)
    return std::nullopt;
  int last = within.last;
  while (SameLine(a, b, last))
    --last;
  return picture::LineSpan{first, last};
}

}  // namespace vel3::frontends
