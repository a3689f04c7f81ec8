/*
 * Turns a video file into plain values that tests can compare: codec, size, timing and, on
 * request, RGBA pictures. Packets of the best video stream go to the decoder one by one, and the
 * frames it has ready are taken after each. Once the file ends the decoder is flushed, since it
 * may still hold frames. Times stay in the stream's own units until they are converted to seconds.
 */
#include "decoded_video.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>

namespace vel3::frontends {

DecodedVideo DecodeVideo(const std::filesystem::path& path, VideoFrames frames) {
  DecodedVideo video;
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0 ||
      avformat_find_stream_info(format, nullptr) < 0) {
    ADD_FAILURE() << "cannot read " << path;
    // A failed open leaves the pointer null, which this call accepts, so both failures can share
    // the branch.
    avformat_close_input(&format);
    return video;
  }
  const AVCodec* decoder = nullptr;
  const int stream_index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  EXPECT_GE(stream_index, 0);
  const AVStream* stream = format->streams[stream_index];
  AVCodecContext* codec = avcodec_alloc_context3(decoder);
  avcodec_parameters_to_context(codec, stream->codecpar);
  EXPECT_EQ(avcodec_open2(codec, decoder, nullptr), 0);
  video.codec = decoder->name;
  video.width = codec->width;
  video.height = codec->height;
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  SwsContext* convert = nullptr;
  std::int64_t last_end = 0;
  const auto take_frames = [&] {
    // A packet may yield no frame or several, so this takes frames until the decoder has none
    // ready.
    while (avcodec_receive_frame(codec, frame) == 0) {
      // The maximum is kept so that the length does not depend on which frame comes out last.
      last_end = std::max(last_end, frame->best_effort_timestamp + frame->pkt_duration);
      ++video.frame_count;
      // With a time base of 1/1000, a timestamp of 585 is 0.585 s.
      video.timestamps.push_back(static_cast<double>(frame->best_effort_timestamp) *
                                 av_q2d(stream->time_base));
      if (frames == VideoFrames::kCountOnly)
        continue;
      convert = sws_getCachedContext(
          convert, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
          frame->width, frame->height, AV_PIX_FMT_RGBA, SWS_POINT, nullptr, nullptr, nullptr);
      // The colours as the file says they are coded, as a player takes them.
      const int* coefficients = sws_getCoefficients(
          frame->colorspace == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_DEFAULT);
      // Full-range output with neutral settings: brightness 0, and contrast and saturation 1.0,
      // written as 1 << 16 in 16.16 fixed point.
      sws_setColorspaceDetails(convert, coefficients, frame->color_range == AVCOL_RANGE_JPEG,
                               coefficients, 1, 0, 1 << 16, 1 << 16);
      std::vector<std::uint8_t> rgba(static_cast<std::size_t>(frame->width) * frame->height * 4);
      std::uint8_t* planes[1] = {rgba.data()};
      const int pitches[1] = {frame->width * 4};
      sws_scale(convert, frame->data, frame->linesize, 0, frame->height, planes, pitches);
      video.frames.push_back(std::move(rgba));
    }
  };
  while (av_read_frame(format, packet) == 0) {
    if (packet->stream_index == stream_index)
      avcodec_send_packet(codec, packet);
    av_packet_unref(packet);
    take_frames();
  }
  // A null packet tells the decoder that no more input comes, which releases the frames it held
  // back.
  avcodec_send_packet(codec, nullptr);
  take_frames();
  video.seconds = static_cast<double>(last_end) * av_q2d(stream->time_base);
  // Still null when frames were only counted; freeing null does nothing.
  sws_freeContext(convert);
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&codec);
  avformat_close_input(&format);
  return video;
}

}  // namespace vel3::frontends
