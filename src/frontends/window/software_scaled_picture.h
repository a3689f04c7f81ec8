#pragma once

// Sharp scaling in software, for SDL's software renderer: the texture is the
// picture at the size it is shown, so that the renderer only copies it; when
// lines of the frame change, only the lines of the texture they reach are
// scaled again.

#include <optional>

#include "frontends/window/window_picture.h"

namespace vel3::frontends {

class SoftwareScaledPicture final : public WindowPicture {
 public:
  explicit SoftwareScaledPicture(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~SoftwareScaledPicture() override;
  SoftwareScaledPicture(const SoftwareScaledPicture&) = delete;
  SoftwareScaledPicture& operator=(const SoftwareScaledPicture&) = delete;

  bool update(const machine::FrameImage& frame, LineSpan lines) override;
  void draw(const machine::FrameImage& frame, PixelRect place) override;

 private:
  bool scale(const machine::FrameImage& frame, LineSpan lines);

  SDL_Renderer* renderer_;
  // The picture at its size in the window; none before the first drawing
  // and after a failure.
  SDL_Texture* texture_ = nullptr;
  std::optional<SharpScaler> scaler_;
};

}  // namespace vel3::frontends
