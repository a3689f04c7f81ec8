#include "frontends/window/software_scaled_picture.h"

#include <algorithm>

namespace vel3::frontends {
namespace {

constexpr picture::PixelSize kFrameSize{machine::kFrameWidth, machine::kFrameHeight};
constexpr int kLineBytes = machine::kFrameWidth * 4;

// The window's own pixel format when it has four bytes a pixel, so that
// drawing the texture is a plain copy; FrameImage's red, green, blue, alpha
// otherwise.
Uint32 TextureFormatFor(SDL_Renderer* renderer) {
  const Uint32 window_format = SDL_GetWindowPixelFormat(SDL_RenderGetWindow(renderer));
  const bool four_bytes =
      window_format != SDL_PIXELFORMAT_UNKNOWN && SDL_BYTESPERPIXEL(window_format) == 4 &&
      !SDL_ISPIXELFORMAT_FOURCC(window_format) && !SDL_ISPIXELFORMAT_INDEXED(window_format);
  return four_bytes ? window_format : static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32);
}

// SDL's software renderer draws straight into the window's surface, which
// stays as drawn when it is shown; a renderer on a graphics card draws into a
// back buffer whose contents are lost at each presentation.
bool KeepsOutput(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// SDL 2's software renderer copies rows between surfaces of one format with
// a loop of 8-byte moves when both pitches are multiples of 8 but not both of
// 16 (a window 1366 pixels wide, for one), and with memcpy, about three times
// as fast, when a pitch is no multiple of 8. A texture of an odd width has
// such a pitch; its last column is never drawn.
int TextureWidthFor(int width) {
  return width % 2 == 0 ? width + 1 : width;
}

picture::LineSpan Union(std::optional<picture::LineSpan> a, picture::LineSpan b) {
  return a ? picture::LineSpan{std::min(a->first, b.first), std::max(a->last, b.last)} : b;
}

}  // namespace

SoftwareScaledPicture::SoftwareScaledPicture(SDL_Renderer* renderer)
    : renderer_(renderer),
      output_kept_(KeepsOutput(renderer)),
      format_(TextureFormatFor(renderer)),
      converted_(std::make_unique<machine::FrameImage>()) {}

SoftwareScaledPicture::~SoftwareScaledPicture() {
  if (texture_ != nullptr)
    SDL_DestroyTexture(texture_);
}

bool SoftwareScaledPicture::scale(picture::LineSpan lines) {
  // The software renderer's texture is its own memory: locking the whole of
  // it copies nothing, and keeps the lines not scaled again.
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0)
    return false;
  // Each byte is scaled on its own, so the frame in the texture's byte order
  // scales into it directly.
  const picture::LineSpan reached = scaler_->scale_lines(
      {converted_->rgba.data(), kFrameSize, 4}, lines, static_cast<std::uint8_t*>(pixels), pitch);
  SDL_UnlockTexture(texture_);
  undrawn_lines_ = Union(undrawn_lines_, reached);
  return true;
}

bool SoftwareScaledPicture::convert(const machine::FrameImage& frame, picture::LineSpan lines) {
  const std::size_t offset = static_cast<std::size_t>(lines.first) * kLineBytes;
  return SDL_ConvertPixels(machine::kFrameWidth, lines.last - lines.first + 1,
                           SDL_PIXELFORMAT_RGBA32, frame.rgba.data() + offset, kLineBytes, format_,
                           converted_->rgba.data() + offset, kLineBytes) == 0;
}

bool SoftwareScaledPicture::update(const machine::FrameImage& frame, picture::LineSpan lines) {
  // Before the first drawing the size is not known; that drawing scales it all.
  return !scaler_ || (convert(frame, lines) && scale(lines));
}

bool SoftwareScaledPicture::fit_texture(picture::PixelSize size, const machine::FrameImage& frame) {
  if (scaler_ && scaler_->target_size() == size)
    return true;
  if (texture_ != nullptr)
    SDL_DestroyTexture(texture_);
  texture_ = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STREAMING,
                               TextureWidthFor(size.width), size.height);
  scaler_.reset();
  if (texture_ == nullptr)
    return false;
  scaler_.emplace(kFrameSize, size, 4);
  const picture::LineSpan all{0, machine::kFrameHeight - 1};
  if (!convert(frame, all) || !scale(all)) {
    scaler_.reset();
    return false;
  }
  return true;
}

void SoftwareScaledPicture::draw(const machine::FrameImage& frame, picture::PixelRect place,
                                 Drawing drawing) {
  const bool fits = fit_texture({place.width, place.height}, frame);
  // A window resized has a new surface, which holds nothing of the last drawing.
  picture::PixelSize output;
  SDL_GetRendererOutputSize(renderer_, &output.width, &output.height);
  const Placement placement{output, place};
  if (drawing == Drawing::kChanges && output_kept_ && fits && drawn_ == placement) {
    if (undrawn_lines_) {
      const SDL_Rect lines{0, undrawn_lines_->first, place.width,
                           undrawn_lines_->last - undrawn_lines_->first + 1};
      const SDL_Rect destination{place.x, place.y + lines.y, lines.w, lines.h};
      SDL_RenderCopy(renderer_, texture_, &lines, &destination);
    }
    undrawn_lines_.reset();
    return;
  }
  ClearAround(renderer_, place);
  const SDL_Rect destination{place.x, place.y, place.width, place.height};
  if (fits) {
    const SDL_Rect picture{0, 0, place.width, place.height};
    SDL_RenderCopy(renderer_, texture_, &picture, &destination);
    drawn_ = placement;
  } else {
    SDL_RenderFillRect(renderer_, &destination);
    drawn_.reset();
  }
  undrawn_lines_.reset();
}

}  // namespace vel3::frontends
