#include "frontends/recording/video_recording.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <optional>
#include <thread>

#include "frontends/recording/queued_recording.h"
#include "frontends/recording/recording_canvas.h"
#include "output/output_file.h"

namespace vel3::frontends {
namespace {

// A video frame's length in seconds: a 60 Hz screen's, or the adapter's,
// (900 x 449) / 28.322 MHz.
AVRational FrameDurationAt(int frames_per_second) {
  return frames_per_second == kMachineVideoFrameRate ? AVRational{4041, 283220}
                                                     : AVRational{1, frames_per_second};
}
// Machine times are whole nanoseconds: a picture that begins this close after
// a video frame's moment counts as shown at it.
constexpr double kMomentToleranceNs = 1000;
constexpr int kIoBufferBytes = 64 * 1024;
// A key frame every two seconds or so, for seeking.
constexpr int kKeyFrameInterval = 140;

std::string ErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// FFmpeg writes through these to the recording's file.
int WriteToOutput(void* opaque, std::uint8_t* bytes, int size) {
  auto* output = static_cast<output::OutputFile*>(opaque);
  return output->write(std::span(bytes, static_cast<std::size_t>(size))) ? size : AVERROR(EIO);
}

std::int64_t SeekInOutput(void* opaque, std::int64_t offset, int whence) {
  auto* output = static_cast<output::OutputFile*>(opaque);
  std::int64_t moved = 0;
  if (whence == AVSEEK_SIZE) {
    const std::int64_t here = output->seek(0, SEEK_CUR);
    moved = output->seek(0, SEEK_END);
    if (here >= 0)
      output->seek(here, SEEK_SET);
  } else {
    moved = output->seek(offset, whence & ~AVSEEK_FORCE);
  }
  return moved < 0 ? AVERROR(static_cast<int>(-moved)) : moved;
}

// Even sides, as the colour subsampling of the pictures needs.
picture::PixelSize EvenSize(picture::PixelSize size) {
  return {std::max(2, size.width & ~1), std::max(2, size.height & ~1)};
}

class VideoEncoder final : public FrameEncoder {
 public:
  std::unique_ptr<output::OutputFile> output;
  RecordingCanvas canvas;
  std::string failure;
  AVIOContext* io = nullptr;
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  AVFrame* picture = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* convert = nullptr;
  bool header_written = false;
  AVRational frame_duration;
  std::optional<machine::MachineTime> start_time;
  // The picture last taken, and the video frame it begins at; it is drawn
  // into `picture` when the first frame that shows it is encoded, so that a
  // picture replaced before any frame's moment costs nothing.
  std::unique_ptr<machine::FrameImage> held;
  bool held_drawn = false;
  // The next video frame to encode.
  std::int64_t next_index = 0;

  VideoEncoder(std::unique_ptr<output::OutputFile> output, picture::PixelSize size,
               PixelShape shape, int frames_per_second)
      : output(std::move(output)),
        canvas(size, shape),
        frame_duration(FrameDurationAt(frames_per_second)) {}

  ~VideoEncoder() override {
    sws_freeContext(convert);
    av_packet_free(&packet);
    av_frame_free(&picture);
    avcodec_free_context(&codec);
    avformat_free_context(format);
    if (io != nullptr)
      av_freep(&io->buffer);
    avio_context_free(&io);
  }

  bool fail(const std::string& what, int code) {
    if (!failure.empty())
      return false;
    // A failed write says why in the system's words.
    failure = !output->error().empty()
                  ? output->error()
                  : output::CannotWriteMessage(
                        output->target(), what + (code != 0 ? " (" + ErrorText(code) + ")" : ""));
    return false;
  }

  bool open(RecordingFormat format_wanted) {
    const bool mp4 = format_wanted == RecordingFormat::kMp4;
    const char* encoder_name = mp4 ? "libx264" : "libvpx-vp9";
    const AVCodec* encoder = avcodec_find_encoder_by_name(encoder_name);
    if (encoder == nullptr)
      return fail(std::string("FFmpeg's libraries have no ") + encoder_name + " encoder", 0);
    if (const int code =
            avformat_alloc_output_context2(&format, nullptr, mp4 ? "mp4" : "webm", nullptr);
        code < 0) {
      return fail("no container", code);
    }
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferBytes));
    io = avio_alloc_context(buffer, kIoBufferBytes, 1, output.get(), nullptr, WriteToOutput,
                            SeekInOutput);
    if (io == nullptr) {
      av_free(buffer);
      return fail("out of memory", 0);
    }
    // A pipe or a device cannot go back to fill in sizes: the writers then
    // do without (an MP4 in fragments, each with its own index).
    const bool seekable = output->seek(0, SEEK_CUR) >= 0;
    io->seekable = seekable ? AVIO_SEEKABLE_NORMAL : 0;
    format->pb = io;
    format->flags |= AVFMT_FLAG_CUSTOM_IO;

    codec = avcodec_alloc_context3(encoder);
    stream = avformat_new_stream(format, nullptr);
    picture = av_frame_alloc();
    packet = av_packet_alloc();
    if (codec == nullptr || stream == nullptr || picture == nullptr || packet == nullptr)
      return fail("out of memory", 0);
    const picture::PixelSize size = canvas.size();
    codec->width = size.width;
    codec->height = size.height;
    codec->time_base = frame_duration;
    codec->framerate = av_inv_q(frame_duration);
    codec->pix_fmt = AV_PIX_FMT_YUV420P;
    codec->gop_size = kKeyFrameInterval;
    codec->color_range = AVCOL_RANGE_MPEG;
    codec->colorspace = AVCOL_SPC_BT709;
    codec->color_primaries = AVCOL_PRI_BT709;
    codec->color_trc = AVCOL_TRC_BT709;
    if ((format->oformat->flags & AVFMT_GLOBALHEADER) != 0)
      codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* settings = nullptr;
    // Each frame an encoder holds at 1440x1080 costs it 5-10 MB: the
    // encoders look no frames ahead, and the H.264 one encodes each frame
    // as it comes, on one thread, holding one reference frame and no frames
    // out of order. A reading costs less time so than with frame threads and
    // B-frames, and its file is about a tenth larger.
    if (mp4) {
      // Text stays crisp at a constant quality this high; the pictures of a
      // reading change little from frame to frame, so the file stays small.
      codec->thread_count = 1;
      av_dict_set(&settings, "preset", "veryfast", 0);
      av_dict_set(&settings, "tune", "animation", 0);
      av_dict_set(&settings, "crf", "12", 0);
      av_dict_set(&settings, "profile", "high", 0);
      av_dict_set(&settings, "x264-params", "rc-lookahead=1:bframes=0:ref=1", 0);
    } else {
      codec->bit_rate = 0;
      codec->thread_count =
          static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 2u));
      av_dict_set(&settings, "crf", "28", 0);
      av_dict_set(&settings, "deadline", "realtime", 0);
      av_dict_set(&settings, "cpu-used", "8", 0);
      av_dict_set(&settings, "row-mt", "1", 0);
      av_dict_set(&settings, "lag-in-frames", "0", 0);
    }
    const int opened = avcodec_open2(codec, encoder, &settings);
    av_dict_free(&settings);
    if (opened < 0)
      return fail(std::string("cannot start the ") + encoder_name + " encoder", opened);
    if (const int code = avcodec_parameters_from_context(stream->codecpar, codec); code < 0)
      return fail("stream", code);
    stream->time_base = frame_duration;
    stream->avg_frame_rate = av_inv_q(frame_duration);

    picture->format = codec->pix_fmt;
    picture->width = size.width;
    picture->height = size.height;
    if (const int code = av_frame_get_buffer(picture, 0); code < 0)
      return fail("out of memory", code);
    convert = sws_getContext(size.width, size.height, AV_PIX_FMT_RGBA, size.width, size.height,
                             AV_PIX_FMT_YUV420P, SWS_POINT, nullptr, nullptr, nullptr);
    if (convert == nullptr)
      return fail("no colour conversion", 0);
    const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
    sws_setColorspaceDetails(convert, bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);

    AVDictionary* muxing = nullptr;
    if (mp4 && !seekable)
      av_dict_set(&muxing, "movflags", "frag_keyframe+empty_moov+default_base_moof", 0);
    const int header = avformat_write_header(format, &muxing);
    av_dict_free(&muxing);
    if (header < 0)
      return fail("header", header);
    header_written = true;
    return true;
  }

  // Sends `frame` (nullptr: the end) and writes the packets that come out.
  void encode(const AVFrame* frame) {
    if (!failure.empty())
      return;
    if (const int code = avcodec_send_frame(codec, frame); code < 0) {
      fail("encoding", code);
      return;
    }
    for (;;) {
      const int received = avcodec_receive_packet(codec, packet);
      if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
        return;
      if (received < 0) {
        fail("encoding", received);
        return;
      }
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      if (const int code = av_interleaved_write_frame(format, packet); code < 0) {
        fail("writing", code);
        return;
      }
    }
  }

  // The first video frame whose moment is at or after machine time `time`.
  std::int64_t index_at(machine::MachineTime time) const {
    const double frame_ns = 1e9 * frame_duration.num / frame_duration.den;
    return static_cast<std::int64_t>(
        std::ceil((static_cast<double>(time - *start_time) - kMomentToleranceNs) / frame_ns));
  }

  // Draws the picture held into `picture`, once.
  bool draw_held() {
    if (held_drawn)
      return true;
    // The encoder may still hold the last picture's buffer.
    if (const int code = av_frame_make_writable(picture); code < 0)
      return fail("out of memory", code);
    const std::uint8_t* rgba = canvas.draw(*held).data();
    const int pitch = canvas.size().width * 4;
    sws_scale(convert, &rgba, &pitch, 0, canvas.size().height, picture->data, picture->linesize);
    held_drawn = true;
    return true;
  }

  // The picture held is shown until video frame `end` begins.
  void show_held_until(std::int64_t end, const EncodingStop& stop) {
    if (!held || next_index >= end || !draw_held())
      return;
    for (; next_index < end && failure.empty() && !stop.reached(); ++next_index) {
      picture->pts = next_index;
      encode(picture);
    }
  }

  void take(std::unique_ptr<machine::FrameImage> image, machine::MachineTime time,
            const EncodingStop& stop) override {
    if (!start_time)
      start_time = time;
    const std::int64_t index = index_at(time);
    show_held_until(index, stop);
    // Once stopped, the picture follows the last one encoded instead of
    // leaving a gap as long as the time the encoder did not catch up with.
    if (!stop.reached())
      next_index = std::max(index, next_index);
    held = std::move(image);
    held_drawn = false;
  }

  const std::string& error() const override { return failure; }

  std::string finish(machine::MachineTime end, const EncodingStop& stop) override {
    if (held && stop.reached()) {
      if (draw_held()) {
        picture->pts = next_index;
        encode(picture);
      }
    } else if (held) {
      show_held_until(std::max(index_at(std::max(end, *start_time)), next_index + 1), stop);
    }
    if (header_written) {
      encode(nullptr);
      if (const int code = av_write_trailer(format); code < 0)
        fail("end of the file", code);
      avio_flush(io);
      if (io->error < 0)
        fail("writing", io->error);
    }
    // A recording that failed is left unfinished beside the target, and removed.
    if (failure.empty())
      failure = output->commit();
    return failure;
  }
};

}  // namespace

std::unique_ptr<Recording> CreateVideoRecording(const std::filesystem::path& path,
                                                RecordingFormat format,
                                                const RecordingOptions& options,
                                                std::string& error) {
  // The encoders' notes on their settings are no business of a reader's;
  // a failure is told by the recording itself.
  av_log_set_level(AV_LOG_ERROR);
  std::unique_ptr<output::OutputFile> output = output::OutputFile::Open(path, error);
  if (!output)
    return nullptr;
  auto encoder = std::make_unique<VideoEncoder>(std::move(output),
                                                EvenSize(RecordingFrameSize(options, format)),
                                                options.pixel_shape, options.frames_per_second);
  if (!encoder->open(format)) {
    error = encoder->failure;
    return nullptr;
  }
  return std::make_unique<QueuedRecording>(std::move(encoder));
}

}  // namespace vel3::frontends
