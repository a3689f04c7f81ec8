#include "frontends/window/software_scaled_picture.h"

namespace vel3::frontends {
namespace {

constexpr PixelSize kFrameSize{machine::kFrameWidth, machine::kFrameHeight};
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

}  // namespace

SoftwareScaledPicture::SoftwareScaledPicture(SDL_Renderer* renderer)
    : renderer_(renderer),
      format_(TextureFormatFor(renderer)),
      converted_(std::make_unique<machine::FrameImage>()) {}

SoftwareScaledPicture::~SoftwareScaledPicture() {
  if (texture_ != nullptr)
    SDL_DestroyTexture(texture_);
}

bool SoftwareScaledPicture::scale(LineSpan lines) {
  // The software renderer's texture is its own memory: locking the whole of
  // it copies nothing, and keeps the lines not scaled again.
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0)
    return false;
  // Each byte is scaled on its own, so the frame in the texture's byte order
  // scales into it directly.
  scaler_->scale_lines({converted_->rgba.data(), kFrameSize, 4}, lines,
                       static_cast<std::uint8_t*>(pixels), pitch);
  SDL_UnlockTexture(texture_);
  return true;
}

bool SoftwareScaledPicture::convert(const machine::FrameImage& frame, LineSpan lines) {
  const std::size_t offset = static_cast<std::size_t>(lines.first) * kLineBytes;
  return SDL_ConvertPixels(machine::kFrameWidth, lines.last - lines.first + 1,
                           SDL_PIXELFORMAT_RGBA32, frame.rgba.data() + offset, kLineBytes, format_,
                           converted_->rgba.data() + offset, kLineBytes) == 0;
}

bool SoftwareScaledPicture::update(const machine::FrameImage& frame, LineSpan lines) {
  // Before the first drawing the size is not known; that drawing scales it all.
  return !scaler_ || (convert(frame, lines) && scale(lines));
}

void SoftwareScaledPicture::draw(const machine::FrameImage& frame, PixelRect place) {
  const PixelSize size{place.width, place.height};
  if (!scaler_ || scaler_->target_size() != size) {
    if (texture_ != nullptr)
      SDL_DestroyTexture(texture_);
    texture_ =
        SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STREAMING, size.width, size.height);
    scaler_.reset();
    if (texture_ != nullptr) {
      scaler_.emplace(kFrameSize, size, 4);
      const LineSpan all{0, machine::kFrameHeight - 1};
      if (!convert(frame, all) || !scale(all))
        scaler_.reset();
    }
  }
  ClearAround(renderer_, place);
  const SDL_Rect destination{place.x, place.y, place.width, place.height};
  if (scaler_) {
    SDL_RenderCopy(renderer_, texture_, nullptr, &destination);
  } else {
    SDL_RenderFillRect(renderer_, &destination);
  }
}

}  // namespace vel3::frontends
