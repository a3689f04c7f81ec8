#include "frontends/window/software_scaled_picture.h"

namespace vel3::frontends {
namespace {

constexpr PixelSize kFrameSize{machine::kFrameWidth, machine::kFrameHeight};

}  // namespace

SoftwareScaledPicture::~SoftwareScaledPicture() {
  if (texture_ != nullptr)
    SDL_DestroyTexture(texture_);
}

bool SoftwareScaledPicture::scale(const machine::FrameImage& frame, LineSpan lines) {
  // The software renderer's texture is its own memory: locking the whole of
  // it copies nothing, and keeps the lines not scaled again.
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0)
    return false;
  scaler_->scale_lines({frame.rgba.data(), kFrameSize, 4}, lines,
                       static_cast<std::uint8_t*>(pixels), pitch);
  SDL_UnlockTexture(texture_);
  return true;
}

bool SoftwareScaledPicture::update(const machine::FrameImage& frame, LineSpan lines) {
  // Before the first drawing the size is not known; that drawing scales it all.
  return !scaler_ || scale(frame, lines);
}

void SoftwareScaledPicture::draw(const machine::FrameImage& frame, PixelRect place) {
  const PixelSize size{place.width, place.height};
  if (!scaler_ || scaler_->target_size() != size) {
    if (texture_ != nullptr)
      SDL_DestroyTexture(texture_);
    // FrameImage keeps each pixel as the bytes red, green, blue, alpha.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                 size.width, size.height);
    scaler_.reset();
    if (texture_ != nullptr) {
      scaler_.emplace(kFrameSize, size, 4);
      if (!scale(frame, {0, machine::kFrameHeight - 1}))
        scaler_.reset();
    }
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(renderer_);
  if (scaler_) {
    const SDL_Rect destination{place.x, place.y, place.width, place.height};
    SDL_RenderCopy(renderer_, texture_, nullptr, &destination);
  }
}

}  // namespace vel3::frontends
