#pragma once

// Sharp scaling in software, for SDL's software renderer: the texture is the
// picture at the size it is shown, so that the renderer only copies it; when
// lines of the frame change, only the lines of the texture they reach are
// scaled again. The texture is in the window's own pixel format, so that
// the renderer copies it without converting a pixel.

#include <memory>
#include <optional>

#include "frontends/window/window_picture.h"

namespace vel3::frontends {

class SoftwareScaledPicture final : public WindowPicture {
 public:
  explicit SoftwareScaledPicture(SDL_Renderer* renderer);
  ~SoftwareScaledPicture() override;
  SoftwareScaledPicture(const SoftwareScaledPicture&) = delete;
  SoftwareScaledPicture& operator=(const SoftwareScaledPicture&) = delete;

  bool update(const machine::FrameImage& frame, LineSpan lines) override;
  void draw(const machine::FrameImage& frame, PixelRect place) override;

 private:
  // Lines `lines` of `frame` into converted_.
  bool convert(const machine::FrameImage& frame, LineSpan lines);
  // Lines `lines` of converted_ into the texture.
  bool scale(LineSpan lines);

  SDL_Renderer* renderer_;
  // The texture's pixel format.
  Uint32 format_;
  // The frame in the texture's pixel format.
  std::unique_ptr<machine::FrameImage> converted_;
  // The picture at its size in the window; none before the first drawing
  // and after a failure.
  SDL_Texture* texture_ = nullptr;
  std::optional<SharpScaler> scaler_;
};

}  // namespace vel3::frontends
