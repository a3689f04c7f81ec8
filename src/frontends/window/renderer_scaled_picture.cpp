#include "frontends/window/renderer_scaled_picture.h"

#include <algorithm>

namespace vel3::frontends {
namespace {

constexpr int kLineBytes = machine::kFrameWidth * 4;

// The smallest whole number of times `length` that reaches `place_length`,
// at least 1, within the renderer's largest texture.
int RepeatFor(int place_length, int length, int largest) {
  const int repeat = std::max(1, (place_length + length - 1) / length);
  return largest > 0 ? std::max(1, std::min(repeat, largest / length)) : repeat;
}

}  // namespace

std::unique_ptr<RendererScaledPicture> RendererScaledPicture::Create(SDL_Renderer* renderer) {
  // FrameImage keeps each pixel as the bytes red, green, blue, alpha.
  SDL_Texture* frame =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                        machine::kFrameWidth, machine::kFrameHeight);
  if (frame == nullptr)
    return nullptr;
  SDL_SetTextureScaleMode(frame, SDL_ScaleModeNearest);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  return std::unique_ptr<RendererScaledPicture>(new RendererScaledPicture(
      renderer, frame, {info.max_texture_width, info.max_texture_height}));
}

RendererScaledPicture::RendererScaledPicture(SDL_Renderer* renderer, SDL_Texture* frame,
                                             picture::PixelSize largest_texture)
    : renderer_(renderer), frame_(frame), largest_texture_(largest_texture) {}

RendererScaledPicture::~RendererScaledPicture() {
  if (repeated_ != nullptr)
    SDL_DestroyTexture(repeated_);
  SDL_DestroyTexture(frame_);
}

bool RendererScaledPicture::update(const machine::FrameImage& frame, picture::LineSpan lines) {
  const SDL_Rect rect{0, lines.first, machine::kFrameWidth, lines.last - lines.first + 1};
  return SDL_UpdateTexture(frame_, &rect,
                           frame.rgba.data() + static_cast<std::size_t>(lines.first) * kLineBytes,
                           kLineBytes) == 0;
}

SDL_Texture* RendererScaledPicture::repeated_texture(picture::PixelSize size) {
  if (repeated_ != nullptr && repeated_size_ == size)
    return repeated_;
  if (repeated_ != nullptr)
    SDL_DestroyTexture(repeated_);
  repeated_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                size.width, size.height);
  repeated_size_ = size;
  if (repeated_ != nullptr)
    SDL_SetTextureScaleMode(repeated_, SDL_ScaleModeLinear);
  return repeated_;
}

// A renderer on a graphics card keeps nothing of its output from one
// presentation to the next: every drawing is whole.
void RendererScaledPicture::draw(const machine::FrameImage&, picture::PixelRect place, Drawing) {
  const picture::PixelSize repeated{
      machine::kFrameWidth * RepeatFor(place.width, machine::kFrameWidth, largest_texture_.width),
      machine::kFrameHeight *
          RepeatFor(place.height, machine::kFrameHeight, largest_texture_.height)};
  SDL_Texture* source = frame_;
  if (repeated != picture::PixelSize{place.width, place.height}) {
    // A texture lost with the renderer's targets is drawn again here anyway.
    if (SDL_Texture* target = repeated_texture(repeated);
        target != nullptr && SDL_SetRenderTarget(renderer_, target) == 0) {
      SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
      SDL_SetRenderTarget(renderer_, nullptr);
      source = target;
    }
  }
  ClearAround(renderer_, place);
  const SDL_Rect destination{place.x, place.y, place.width, place.height};
  SDL_RenderCopy(renderer_, source, nullptr, &destination);
}

}  // namespace vel3::frontends
