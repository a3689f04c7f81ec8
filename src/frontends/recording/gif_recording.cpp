/*
 * Builds an animated GIF with giflib from the pictures handed to take(). Each goes through
 * GifPacing, which settles its delay, then is drawn on the canvas and compared with the frame held
 * back from before. A picture that looks the same lengthens the held frame; a different one sends
 * the held frame to the file and takes its place, with only its changed rectangle to be stored.
 * finish() flushes both stages, closes the GIF and commits the output. The first failure is kept,
 * and write() does nothing after it.
 */
#include "frontends/recording/gif_recording.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

#include "frontends/recording/gif_pacing.h"
#include "frontends/recording/queued_recording.h"
#include "frontends/recording/recording_canvas.h"
#include "output/output_file.h"

namespace vel3::frontends {

namespace {

using machine::FrameImage;

constexpr int kBytesPerPixel = 4;

std::uint32_t PixelAt(const std::vector<std::uint8_t>& picture, picture::PixelSize size, int x,
                      int y) {
  std::uint32_t pixel = 0;
  std::memcpy(&pixel, &picture[(static_cast<std::size_t>(y) * size.width + x) * kBytesPerPixel],
              kBytesPerPixel);
  return pixel;
}

struct Rectangle {
  int left = 0, top = 0, width = 0, height = 0;
};

// The smallest rectangle holding every pixel that differs; empty when none does.
Rectangle ChangedRectangle(const std::vector<std::uint8_t>& before,
                           const std::vector<std::uint8_t>& after, picture::PixelSize size) {
  // Each bound starts beyond the opposite edge, so the first difference sets it, and bottom stays
  // -1 when no row differs. Changes at x 10 and 12 in rows 5 and 6 give left 10, top 5, width 3,
  // height 2.
  int top = size.height, bottom = -1, left = size.width, right = -1;
  const std::size_t row_bytes = static_cast<std::size_t>(size.width) * kBytesPerPixel;
  for (int y = 0; y < size.height; ++y) {
    const std::uint8_t* a = &before[y * row_bytes];
    const std::uint8_t* b = &after[y * row_bytes];
    if (std::memcmp(a, b, row_bytes) == 0)
      continue;
    top = std::min(top, y);
    bottom = y;
    for (int x = 0; x < size.width; ++x) {
      if (std::memcmp(a + x * kBytesPerPixel, b + x * kBytesPerPixel, kBytesPerPixel) != 0) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  if (bottom < 0)
    return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

// The colours of the area in the order met, and its pixels as their
// indices; false when it holds more than a GIF frame's 256.
bool IndexColours(const std::vector<std::uint8_t>& picture, picture::PixelSize size,
                  const Rectangle& area, std::vector<GifColorType>& colours,
                  std::vector<GifPixelType>& pixels) {
  std::unordered_map<std::uint32_t, GifPixelType> index_of;
  colours.clear();
  pixels.resize(static_cast<std::size_t>(area.width) * area.height);
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) {
      const std::uint32_t pixel = PixelAt(picture, size, area.left + x, area.top + y);
      // With 256 colours held, the cast wraps to 0 for a new one, but the function returns false
      // before that index is used.
      auto [entry, added] = index_of.try_emplace(pixel, static_cast<GifPixelType>(colours.size()));
      if (added) {
        if (colours.size() == 256)
          return false;
        // The pixel was copied in as raw bytes, so reading it back as bytes gives red, green, blue
        // on a machine of either byte order.
        const auto* rgba = reinterpret_cast<const std::uint8_t*>(&pixel);
        colours.push_back(GifColorType{rgba[0], rgba[1], rgba[2]});
      }
      pixels[static_cast<std::size_t>(y) * area.width + x] = entry->second;
    }
  }
  return true;
}

// An area of more colours (a picture scaled with its edges mixed, a DAC
// changed in mid-frame) in the 256 that represent it best.
void QuantizeColours(const std::vector<std::uint8_t>& picture, picture::PixelSize size,
                     const Rectangle& area, std::vector<GifColorType>& colours,
                     std::vector<GifPixelType>& pixels) {
  const std::size_t count = static_cast<std::size_t>(area.width) * area.height;
  std::vector<GifByteType> red(count), green(count), blue(count);
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) {
      const std::uint32_t pixel = PixelAt(picture, size, area.left + x, area.top + y);
      const auto* rgba = reinterpret_cast<const std::uint8_t*>(&pixel);
      const std::size_t at = static_cast<std::size_t>(y) * area.width + x;
      red[at] = rgba[0];
      green[at] = rgba[1];
      blue[at] = rgba[2];
    }
  }
  // In, the most colours giflib may choose; out, the number it did choose, to which the table is
  // cut below.
  int table_size = 256;
  colours.assign(256, GifColorType{});
  pixels.resize(count);
  GifQuantizeBuffer(static_cast<unsigned>(area.width), static_cast<unsigned>(area.height),
                    &table_size, red.data(), green.data(), blue.data(), pixels.data(),
                    colours.data());
  colours.resize(static_cast<std::size_t>(table_size));
}

// giflib's output function: the bytes go to the OutputFile in UserData.
int WriteToOutput(GifFileType* gif, const GifByteType* bytes, int length) {
  auto* output = static_cast<output::OutputFile*>(gif->UserData);
  // A count short of `length` tells giflib that the write failed.
  return output->write(std::span(bytes, static_cast<std::size_t>(length))) ? length : 0;
}

// Used by the queue's thread in take(), and by the finishing thread once that one has ended, so it
// needs no lock. giflib keeps a bare pointer to `output` as its UserData, so `output` has to live
// until finish() has closed `file`.
class GifEncoder final : public FrameEncoder {
 public:
  GifFileType* file = nullptr;
  std::unique_ptr<output::OutputFile> output;
  std::filesystem::path path;
  std::string failure;
  RecordingCanvas canvas;
  // The frame last drawn, written once the next different one says how long
  // it lasts.
  std::vector<std::uint8_t> held;
  int held_delay_hundredths = 0;
  Rectangle held_area;
  // Set by the first picture.
  std::optional<GifPacing<std::unique_ptr<FrameImage>>> pacing;

  GifEncoder(std::filesystem::path path, const RecordingOptions& options)
      : path(std::move(path)),
        canvas(RecordingFrameSize(options, RecordingFormat::kGif), options.pixel_shape) {}

  void take(std::unique_ptr<FrameImage> image, machine::MachineTime time,
            const EncodingStop& /*stop*/) override {
    // The first picture's machine time becomes the GIF's time zero.
    if (!pacing)
      pacing.emplace(time);
    show(pacing->add(std::move(image), time));
  }

  const std::string& error() const override { return failure; }

  std::string finish(machine::MachineTime end, const EncodingStop& /*stop*/) override {
    if (pacing)
      show(pacing->finish(end));
    // No later picture comes to push out the last one held. When no picture came at all, nothing
    // is held and no frame is written.
    if (!held.empty())
      write();
    // Closing still writes the end of the GIF through WriteToOutput(), so it has to come before
    // commit().
    int code = 0;
    if (EGifCloseFile(file, &code) == GIF_ERROR)
      fail("end");
    file = nullptr;
    // A recording that failed is left unfinished beside the target, and removed.
    if (failure.empty())
      failure = output->commit();
    return failure;
  }

  picture::PixelSize size() const { return canvas.size(); }

  // Keeps the first failure only, since later ones would mostly be its consequences.
  void fail(const char* what) {
    if (!failure.empty())
      return;
    // A failed write says why in the system's words; giflib's own code only
    // says that writing failed.
    if (!output->error().empty()) {
      failure = output->error();
    } else {
      failure = output::CannotWriteMessage(
          path, std::string(what) + " (" + GifErrorString(file != nullptr ? file->Error : 0) + ")");
    }
  }

  void hold(const FrameImage& image, int delay_hundredths) {
    const std::vector<std::uint8_t>& drawn = canvas.draw(image);
    // The first frame has nothing beneath it, so it covers the whole canvas. Later ones need only
    // what differs from the held frame, which will be on screen when they are shown.
    const Rectangle area = held.empty() ? Rectangle{0, 0, size().width, size().height}
                                        : ChangedRectangle(held, drawn, size());
    if (area.width == 0) {
      held_delay_hundredths += delay_hundredths;  // the same picture goes on
      return;
    }
    if (!held.empty())
      write();
    // write() reads all three held values, so they are replaced only after it. The pixels are
    // copied because the canvas draws the next picture into the same buffer.
    held = drawn;
    held_delay_hundredths = delay_hundredths;
    held_area = area;
  }

  void show(std::vector<GifPacing<std::unique_ptr<FrameImage>>::Shown> shown) {
    for (auto& next : shown)
      hold(*next.picture, next.delay_hundredths);
  }

  void write() {
    if (!failure.empty())
      return;
    GraphicsControlBlock control{};
    // Each frame stays on screen under the next one; a frame that holds only the changed rectangle
    // depends on this.
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = held_delay_hundredths;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const std::size_t length = EGifGCBToExtension(&control, extension);
    // The delay applies to the image that follows, so this block goes out before the image
    // descriptor.
    if (EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) ==
        GIF_ERROR) {
      return fail("frame delay");
    }

    const Rectangle& area = held_area;
    std::vector<GifColorType> colours;
    std::vector<GifPixelType> pixels;
    // A failed IndexColours() leaves both vectors partly filled; QuantizeColours() sets their
    // contents afresh.
    if (!IndexColours(held, size(), area, colours, pixels))
      QuantizeColours(held, size(), area, colours, pixels);
    // A GIF colour table has a power of two entries, from 2 to 256. Five colours make a table of
    // 8, whose last three entries are zeros that no pixel refers to.
    int table_size = 2;
    while (table_size < static_cast<int>(colours.size()))
      table_size *= 2;
    colours.resize(static_cast<std::size_t>(table_size));
    ColorMapObject* map = GifMakeMapObject(table_size, colours.data());
    const int put =
        EGifPutImageDesc(file, area.left, area.top, area.width, area.height, false, map);
    // giflib made its own copy of the map for the frame, so this one is freed whether or not the
    // call succeeded.
    GifFreeMapObject(map);
    if (put == GIF_ERROR)
      return fail("frame header");
    for (int y = 0; y < area.height; ++y) {
      if (EGifPutLine(file, &pixels[static_cast<std::size_t>(y) * area.width], area.width) ==
          GIF_ERROR) {
        return fail("frame pixels");
      }
    }
  }
};

}  // namespace

// Failing to open the file or to start giflib gives an empty result. A failure to write the screen
// or loop blocks is kept in the encoder instead, and the recording's finish() returns it.
std::unique_ptr<Recording> CreateGifRecording(const std::filesystem::path& path,
                                              const RecordingOptions& options, std::string& error) {
  auto encoder = std::make_unique<GifEncoder>(path, options);
  encoder->output = output::OutputFile::Open(path, error);
  if (!encoder->output)
    return nullptr;
  int code = 0;
  encoder->file = EGifOpen(encoder->output.get(), WriteToOutput, &code);
  if (encoder->file == nullptr) {
    error = output::CannotWriteMessage(path, GifErrorString(code));
    return nullptr;
  }
  // Frame delays and looping are extensions of GIF89a; the version is written with the screen
  // descriptor, so it is chosen first.
  EGifSetGifVersion(encoder->file, true);
  if (EGifPutScreenDesc(encoder->file, encoder->size().width, encoder->size().height, 8, 0,
                        nullptr) == GIF_ERROR) {
    encoder->fail("screen");
  }
  if (options.loop) {
    // Played for ever, as shared clips are; without this block a GIF plays once.
    static const GifByteType kApplication[] = {'N', 'E', 'T', 'S', 'C', 'A',
                                               'P', 'E', '2', '.', '0'};
    static const GifByteType kLoopForEver[] = {1, 0, 0};
    if (EGifPutExtensionLeader(encoder->file, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(encoder->file, sizeof kApplication, kApplication) == GIF_ERROR ||
        EGifPutExtensionBlock(encoder->file, sizeof kLoopForEver, kLoopForEver) == GIF_ERROR ||
        EGifPutExtensionTrailer(encoder->file) == GIF_ERROR) {
      encoder->fail("loop");
    }
  }
  return std::make_unique<QueuedRecording>(std::move(encoder));
}

}  // namespace vel3::frontends
