#pragma once

// An animated GIF played as a viewer plays it: each image drawn over the ones
// before, for its delay. For tests of what a recording holds.

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

namespace vel3::testing {

struct PlayedGif {
  int width = 0;
  int height = 0;
  // The whole picture after each image, RGBA; empty unless asked for.
  std::vector<std::vector<std::uint8_t>> pictures;
  std::vector<int> delays_hundredths;
  // Whether it asks to be played again and again (the NETSCAPE2.0 block).
  bool loops = false;

  int total_hundredths() const {
    int total = 0;
    for (const int delay : delays_hundredths)
      total += delay;
    return total;
  }
};

enum class GifPictures { kKeep, kTimingOnly };

inline bool IsLoopBlock(const ExtensionBlock& block) {
  return block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
         std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0;
}

// Empty, with a test failure, when the file cannot be read.
inline PlayedGif PlayGif(const std::filesystem::path& path,
                         GifPictures pictures = GifPictures::kKeep) {
  PlayedGif played;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (gif == nullptr || DGifSlurp(gif) != GIF_OK) {
    ADD_FAILURE() << "cannot read " << path;
    if (gif != nullptr)
      DGifCloseFile(gif, &error);
    return played;
  }
  played.width = gif->SWidth;
  played.height = gif->SHeight;
  std::vector<std::uint8_t> canvas(static_cast<std::size_t>(gif->SWidth) * gif->SHeight * 4, 0);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    for (int block = 0; block < image.ExtensionBlockCount; ++block)
      played.loops = played.loops || IsLoopBlock(image.ExtensionBlocks[block]);
    GraphicsControlBlock control{};
    DGifSavedExtensionToGCB(gif, i, &control);
    played.delays_hundredths.push_back(control.DelayTime);
    if (pictures == GifPictures::kTimingOnly)
      continue;
    const GifImageDesc& desc = image.ImageDesc;
    const ColorMapObject* map = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
    for (int y = 0; y < desc.Height; ++y) {
      for (int x = 0; x < desc.Width; ++x) {
        const GifColorType colour = map->Colors[image.RasterBits[y * desc.Width + x]];
        std::uint8_t* pixel =
            &canvas[(static_cast<std::size_t>(desc.Top + y) * gif->SWidth + desc.Left + x) * 4];
        pixel[0] = colour.Red;
        pixel[1] = colour.Green;
        pixel[2] = colour.Blue;
        pixel[3] = 0xFF;
      }
    }
    played.pictures.push_back(canvas);
  }
  DGifCloseFile(gif, &error);
  return played;
}

}  // namespace vel3::testing
