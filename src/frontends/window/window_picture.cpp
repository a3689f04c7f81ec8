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

std::optional<LineSpan> ChangedLines(const machine::FrameImage& a, const machine::FrameImage& b) {
  int first = 0;
  while (first < machine::kFrameHeight && SameLine(a, b, first))
    ++first;
  if (first == machine::kFrameHeight)
    return std::nullopt;
  int last = machine::kFrameHeight - 1;
  while (SameLine(a, b, last))
    --last;
  return LineSpan{first, last};
}

}  // namespace vel3::frontends
