#pragma once

// Sharp scaling by the renderer (on the graphics card): the frame is a
// 720x400 texture, drawn with each pixel repeated into a texture that is the
// smallest whole multiple of the frame at least as large as the picture's
// place, which is then drawn into that place with linear filtering. A place
// that is a whole multiple takes the frame directly, unfiltered.

#include "frontends/window/window_picture.h"

namespace vel3::frontends {

class RendererScaledPicture final : public WindowPicture {
 public:
  // Null with SDL's error when the renderer cannot make the frame's texture.
  static std::unique_ptr<RendererScaledPicture> Create(SDL_Renderer* renderer);
  ~RendererScaledPicture() override;
  RendererScaledPicture(const RendererScaledPicture&) = delete;
  RendererScaledPicture& operator=(const RendererScaledPicture&) = delete;

  bool update(const machine::FrameImage& frame, picture::LineSpan lines) override;
  void draw(const machine::FrameImage& frame, picture::PixelRect place, Drawing drawing) override;

 private:
  RendererScaledPicture(SDL_Renderer* renderer, SDL_Texture* frame,
                        picture::PixelSize largest_texture);
  // The texture of whole multiples for `size`, made when the size changed.
  SDL_Texture* repeated_texture(picture::PixelSize size);

  SDL_Renderer* renderer_;
  SDL_Texture* frame_;
  picture::PixelSize largest_texture_;
  SDL_Texture* repeated_ = nullptr;
  picture::PixelSize repeated_size_;
};

}  // namespace vel3::frontends
