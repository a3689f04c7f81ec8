#include "frontends/recording/gif_recording.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "frontends/files/output_file.h"

namespace vel3::frontends {

namespace {

using machine::FrameImage;
using machine::kFrameHeight;
using machine::kFrameWidth;

constexpr machine::MachineTime kHundredthNs = 10'000'000;
// Frames waiting for the encoder; past this the magazine waits for it.
constexpr std::size_t kQueueLimit = 16;

std::uint32_t PixelAt(const FrameImage& image, int x, int y) {
  std::uint32_t pixel = 0;
  std::memcpy(&pixel, &image.rgba[(static_cast<std::size_t>(y) * kFrameWidth + x) * 4], 4);
  return pixel;
}

struct Rectangle {
  int left = 0, top = 0, width = 0, height = 0;
};

// The smallest rectangle holding every pixel that differs; empty when none does.
Rectangle ChangedRectangle(const FrameImage& before, const FrameImage& after) {
  int top = kFrameHeight, bottom = -1, left = kFrameWidth, right = -1;
  const std::size_t row_bytes = kFrameWidth * 4;
  for (int y = 0; y < kFrameHeight; ++y) {
    const std::uint8_t* a = &before.rgba[y * row_bytes];
    const std::uint8_t* b = &after.rgba[y * row_bytes];
    if (std::memcmp(a, b, row_bytes) == 0)
      continue;
    top = std::min(top, y);
    bottom = y;
    for (int x = 0; x < kFrameWidth; ++x) {
      if (std::memcmp(a + x * 4, b + x * 4, 4) != 0) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  if (bottom < 0)
    return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

// giflib's output function: the bytes go to the OutputFile in UserData.
int WriteToOutput(GifFileType* gif, const GifByteType* bytes, int length) {
  auto* output = static_cast<OutputFile*>(gif->UserData);
  return output->write(std::span(bytes, static_cast<std::size_t>(length))) ? length : 0;
}

}  // namespace

struct GifRecording::Encoder {
  GifFileType* file = nullptr;
  std::unique_ptr<OutputFile> output;
  std::filesystem::path path;
  std::string error;
  machine::MachineTime start_time = 0;
  // The frame last handed over, written once the next one says how long it lasted.
  std::unique_ptr<FrameImage> held;
  machine::MachineTime held_time = 0;
  Rectangle held_area;
  // What a viewer shows after the frames written so far.
  std::unique_ptr<FrameImage> shown = std::make_unique<FrameImage>();
  bool first = true;

  int hundredths(machine::MachineTime time) const {
    return static_cast<int>((time - start_time) / kHundredthNs);
  }

  void fail(const char* what) {
    if (!error.empty())
      return;
    // A failed write says why in the system's words; giflib's own code only
    // says that writing failed.
    if (!output->error().empty()) {
      error = output->error();
    } else {
      error = CannotWriteMessage(path, std::string(what) + " (" +
                                           GifErrorString(file != nullptr ? file->Error : 0) +
                                           ")");
    }
  }

  void take(std::unique_ptr<FrameImage> image, machine::MachineTime time) {
    const Rectangle area =
        first ? Rectangle{0, 0, kFrameWidth, kFrameHeight} : ChangedRectangle(*shown, *image);
    if (area.width == 0)
      return;  // the same picture: the held frame goes on
    if (held)
      write(hundredths(time) - hundredths(held_time));
    std::memcpy(shown->rgba.data(), image->rgba.data(), image->rgba.size());
    held = std::move(image);
    held_time = time;
    held_area = area;
    first = false;
  }

  void write(int delay_hundredths) {
    if (!error.empty())
      return;
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = std::max(delay_hundredths, 1);
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const std::size_t length = EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) ==
        GIF_ERROR) {
      return fail("frame delay");
    }

    // The colours of the area, in the order met; a frame whose DAC changed
    // mid-picture can in principle hold more than 256, which fall back to a
    // fixed 3-3-2 table.
    const Rectangle& area = held_area;
    std::unordered_map<std::uint32_t, GifPixelType> index_of;
    std::vector<GifColorType> colours;
    std::vector<GifPixelType> pixels(static_cast<std::size_t>(area.width) * area.height);
    bool too_many = false;
    for (int y = 0; y < area.height && !too_many; ++y) {
      for (int x = 0; x < area.width; ++x) {
        const std::uint32_t pixel = PixelAt(*held, area.left + x, area.top + y);
        auto [entry, added] =
            index_of.try_emplace(pixel, static_cast<GifPixelType>(colours.size()));
        if (added) {
          if (colours.size() == 256) {
            too_many = true;
            break;
          }
          const auto* rgba = reinterpret_cast<const std::uint8_t*>(&pixel);
          colours.push_back(GifColorType{rgba[0], rgba[1], rgba[2]});
        }
        pixels[static_cast<std::size_t>(y) * area.width + x] = entry->second;
      }
    }
    if (too_many) {
      colours.clear();
      for (int i = 0; i < 256; ++i) {
        colours.push_back(GifColorType{static_cast<GifByteType>((i >> 5) * 255 / 7),
                                       static_cast<GifByteType>((i >> 2 & 7) * 255 / 7),
                                       static_cast<GifByteType>((i & 3) * 255 / 3)});
      }
      for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x) {
          const std::uint32_t pixel = PixelAt(*held, area.left + x, area.top + y);
          const auto* rgba = reinterpret_cast<const std::uint8_t*>(&pixel);
          pixels[static_cast<std::size_t>(y) * area.width + x] =
              static_cast<GifPixelType>((rgba[0] >> 5) << 5 | (rgba[1] >> 5) << 2 | rgba[2] >> 6);
        }
      }
    }
    int table_size = 2;
    while (table_size < static_cast<int>(colours.size()))
      table_size *= 2;
    colours.resize(static_cast<std::size_t>(table_size));
    ColorMapObject* map = GifMakeMapObject(table_size, colours.data());
    const int put =
        EGifPutImageDesc(file, area.left, area.top, area.width, area.height, false, map);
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

std::unique_ptr<GifRecording> GifRecording::Create(const std::filesystem::path& path,
                                                   std::string& error) {
  auto encoder = std::make_unique<Encoder>();
  encoder->path = path;
  encoder->output = OutputFile::Open(path, error);
  if (!encoder->output)
    return nullptr;
  int code = 0;
  encoder->file = EGifOpen(encoder->output.get(), WriteToOutput, &code);
  if (encoder->file == nullptr) {
    error = CannotWriteMessage(path, GifErrorString(code));
    return nullptr;
  }
  EGifSetGifVersion(encoder->file, true);
  if (EGifPutScreenDesc(encoder->file, kFrameWidth, kFrameHeight, 8, 0, nullptr) == GIF_ERROR) {
    encoder->fail("screen");
  }
  // Loop for ever, as shared clips do.
  static const GifByteType kApplication[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  static const GifByteType kLoop[] = {1, 0, 0};
  if (EGifPutExtensionLeader(encoder->file, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
      EGifPutExtensionBlock(encoder->file, sizeof kApplication, kApplication) == GIF_ERROR ||
      EGifPutExtensionBlock(encoder->file, sizeof kLoop, kLoop) == GIF_ERROR ||
      EGifPutExtensionTrailer(encoder->file) == GIF_ERROR) {
    encoder->fail("loop");
  }
  return std::unique_ptr<GifRecording>(new GifRecording(std::move(encoder)));
}

GifRecording::GifRecording(std::unique_ptr<Encoder> encoder)
    : encoder_(std::move(encoder)), worker_([this] { run_encoder(); }) {}

GifRecording::~GifRecording() {
  if (worker_.joinable())
    finish(end_time_);
}

void GifRecording::add(const machine::PresentedFrame& frame) {
  if (!started_) {
    started_ = true;
    std::lock_guard lock(mutex_);
    encoder_->start_time = frame.time();
  } else if (!frame.changed()) {
    return;
  }
  auto image = std::make_unique<FrameImage>(frame.image());
  std::unique_lock lock(mutex_);
  queue_changed_.wait(lock, [this] { return queue_.size() < kQueueLimit; });
  queue_.push_back(Pending{std::move(image), frame.time()});
  end_time_ = frame.time();
  queue_changed_.notify_all();
}

void GifRecording::run_encoder() {
  std::unique_lock lock(mutex_);
  for (;;) {
    queue_changed_.wait(lock, [this] { return !queue_.empty() || finishing_; });
    if (queue_.empty())
      break;
    Pending next = std::move(queue_.front());
    queue_.pop_front();
    queue_changed_.notify_all();
    lock.unlock();
    encoder_->take(std::move(next.image), next.time);
    if (!encoder_->error.empty())
      failed_ = true;
    lock.lock();
  }
}

std::string GifRecording::finish(machine::MachineTime end) {
  {
    std::lock_guard lock(mutex_);
    finishing_ = true;
    queue_changed_.notify_all();
  }
  worker_.join();
  Encoder& encoder = *encoder_;
  if (encoder.held) {
    encoder.write(encoder.hundredths(std::max(end, encoder.held_time)) -
                  encoder.hundredths(encoder.held_time));
  }
  int code = 0;
  if (EGifCloseFile(encoder.file, &code) == GIF_ERROR)
    encoder.fail("end");
  encoder.file = nullptr;
  // A recording that failed is left unfinished beside the target, and removed.
  if (encoder.error.empty())
    encoder.error = encoder.output->commit();
  return encoder.error;
}

}  // namespace vel3::frontends
