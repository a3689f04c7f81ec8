#pragma once

// Sharp scaling in software, for SDL's software renderer: the texture is the
// picture at the size it is shown (with a column to spare where that makes
// the renderer's copy faster), so that the renderer only copies it; when
// lines of the frame change, only the lines of the texture they reach are
// scaled again. The texture is in the window's own pixel format, so that
// the renderer copies it without converting a pixel. SDL's software renderer
// draws into the window's own surface, which keeps what was drawn: there, a
// drawing of the changes copies only the lines of the texture they reached.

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

  bool update(const machine::FrameImage& frame, picture::LineSpan lines) override;
  void draw(const machine::FrameImage& frame, picture::PixelRect place, Drawing drawing) override;

 private:
  // Lines `lines` of `frame` into converted_.
  bool convert(const machine::FrameImage& frame, picture::LineSpan lines);
  // Lines `lines` of converted_ into the texture.
  bool scale(picture::LineSpan lines);
  // Makes the texture for `size` when it has another size; false when it
  // cannot be made or filled.
  bool fit_texture(picture::PixelSize size, const machine::FrameImage& frame);

  SDL_Renderer* renderer_;
  // The renderer's output keeps what was drawn into it after it is presented.
  bool output_kept_;
  // The texture's pixel format.
  Uint32 format_;
  // The frame in the texture's pixel format.
  std::unique_ptr<machine::FrameImage> converted_;
  // The picture at its size in the window; none before the first drawing
  // and after a failure.
  SDL_Texture* texture_ = nullptr;
  std::optional<picture::SharpScaler> scaler_;
  struct Placement {
    picture::PixelSize output;
    picture::PixelRect place;

    bool operator==(const Placement&) const = default;
  };
  // Where the texture was last drawn whole, and the texture's lines scaled
  // since the last drawing, if any.
  std::optional<Placement> drawn_;
  std::optional<picture::LineSpan> undrawn_lines_;
};

}  // namespace vel3::frontends
