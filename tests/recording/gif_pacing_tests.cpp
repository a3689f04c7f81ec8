/*
 * Feeds made-up timelines of picture arrivals through GifPacing and checks the frames and delays
 * that come back. Each picture is just its index in the timeline, so a played frame can be matched
 * to the moment its picture came and the moment the next one replaced it. Pace makes the pass: add
 * for each picture in order, then finish once with the end of the run. One test follows a running
 * GIF clock against the timeline, the other asks which pictures appear at all.
 */
#include "frontends/recording/gif_pacing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace vel3::frontends {
namespace {

// About 14.27 ms, or 70.09 frames a second. GIF delays are whole hundredths of a second, so a
// machine frame is never a whole number of them.
constexpr double kFrameMs = 1000.0 * 900 * 449 / 28'322'000;

struct Timeline {
  std::string name;
  // When each picture came, in ms from the first.
  std::vector<double> picture_ms;
  // The end of the run, counted like the pictures from the first one and handed to finish.
  double end_ms = 0;
};

void PrintTo(const Timeline& timeline, std::ostream* out) {
  *out << timeline.name;
}

// Multiplies instead of adding step to step, so rounding errors do not pile up: Every(100, 20)
// gives 0, 100 and so on to 1900.
std::vector<double> Every(double step_ms, int count, double from_ms = 0) {
  std::vector<double> times;
  for (int i = 0; i < count; ++i)
    times.push_back(from_ms + i * step_ms);
  return times;
}

std::vector<double> Joined(std::vector<double> first, const std::vector<double>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// Machine frames are whole frames apart.
std::vector<double> EveryFrames(const std::vector<int>& frame_numbers) {
  std::vector<double> times;
  for (const int number : frame_numbers)
    times.push_back(number * kFrameMs);
  return times;
}

// In the burst, picture 0 stands for 500 ms, nine more come between 500 and about 614 ms, and the
// last of them stays until 900.
const std::vector<Timeline> kTimelines{
    {"a picture every frame for three seconds", Every(kFrameMs, 210), 3000},
    {"a picture every other frame", Every(2 * kFrameMs, 100), 100 * 2 * kFrameMs},
    {"a picture every tenth of a second", Every(100, 20), 2000},
    {"one picture only", {0}, 1234},
    {"one picture and a run ended at once", {0}, 0},
    {"a burst after a still picture", Joined({0}, Every(kFrameMs, 9, 500)), 900},
    {"frames now far apart, now close",
     EveryFrames({0, 1, 2, 10, 11, 13, 14, 15, 40, 41, 70, 71, 72, 73, 74, 75, 200}), 3000},
    {"the last picture just before the end", Every(kFrameMs, 30), 30 * kFrameMs - 1},
};

class GifPacingTest : public ::testing::TestWithParam<Timeline> {};

struct Played {
  int picture = 0;
  int delay_hundredths = 0;
};

std::vector<Played> Pace(const Timeline& timeline) {
  // With a start other than zero, the delays come out right only if the pacing measures from the
  // start it was given.
  constexpr machine::MachineTime kStartNs = 123'456'789;
  const auto at = [](double ms) { return kStartNs + std::llround(ms * 1e6); };
  GifPacing<int> pacing(kStartNs);
  std::vector<Played> played;
  // Both add and finish return a list of frames, so the frames are joined in the order of the
  // calls.
  const auto keep = [&played](const std::vector<GifPacing<int>::Shown>& shown) {
    for (const auto& next : shown)
      played.push_back({next.picture, next.delay_hundredths});
  };
  for (std::size_t i = 0; i < timeline.picture_ms.size(); ++i)
    keep(pacing.add(static_cast<int>(i), at(timeline.picture_ms[i])));
  keep(pacing.finish(at(timeline.end_ms)));
  return played;
}

TEST_P(GifPacingTest, EveryMomentShowsWhatTheMachineShowedWithin10Ms) {
  const Timeline& timeline = GetParam();
  const std::vector<Played> played = Pace(timeline);
  ASSERT_FALSE(played.empty());
  EXPECT_EQ(played.front().picture, 0) << "the first picture is always shown";
  double gif_ms = 0;
  // Below the first index, so picture 0 passes the strict comparison. Pictures may be left out but
  // not repeated or reordered.
  int previous = -1;
  for (std::size_t i = 0; i < played.size(); ++i) {
    const Played& frame = played[i];
    EXPECT_GE(frame.delay_hundredths, kShortestGifDelayHundredths);
    EXPECT_GT(frame.picture, previous) << "pictures in the machine's order, each once";
    previous = frame.picture;
    const bool last = i + 1 == played.size();
    // The picture's true span ends when the next one came in the timeline, even if the GIF leaves
    // that next one out.
    const double from_ms = timeline.picture_ms[frame.picture];
    const double until_ms = last ? timeline.end_ms : timeline.picture_ms[frame.picture + 1];
    const double gif_until_ms = gif_ms + frame.delay_hundredths * 10.0;
    EXPECT_GE(gif_ms, from_ms - 10) << "picture " << frame.picture << " shown too early";
    // Only the last frame may outlast the run, by as little as a GIF frame can last.
    const double latest_ms =
        std::max(until_ms + 10, last ? gif_ms + kShortestGifDelayHundredths * 10.0 : 0);
    // The small addition absorbs floating-point error. A run ended at once has until_ms 0, so its
    // only frame is allowed 10 ms or the shortest delay, whichever is longer.
    EXPECT_LE(gif_until_ms, latest_ms + 1e-6) << "picture " << frame.picture << " shown too long";
    gif_ms = gif_until_ms;
  }
  EXPECT_GE(gif_ms, timeline.end_ms - 10) << "the GIF lasts " << gif_ms;
  EXPECT_LE(gif_ms, timeline.end_ms + kShortestGifDelayHundredths * 10.0)
      << "the GIF lasts " << gif_ms;
}

TEST_P(GifPacingTest, PicturesFurtherApartThanTwoHundredthsAreAllShown) {
  const Timeline& timeline = GetParam();
  const std::vector<Played> played = Pace(timeline);
  std::vector<bool> shown(timeline.picture_ms.size(), false);
  for (const Played& frame : played)
    shown[frame.picture] = true;
  for (std::size_t i = 0; i < timeline.picture_ms.size(); ++i) {
    const double before = i == 0 ? -1e9 : timeline.picture_ms[i] - timeline.picture_ms[i - 1];
    const double after = i + 1 < timeline.picture_ms.size()
                             ? timeline.picture_ms[i + 1] - timeline.picture_ms[i]
                             : timeline.end_ms - timeline.picture_ms[i];
    // A picture must be 30 ms from both neighbours to be demanded; the first needs only the gap
    // after it. Pictures every other frame are 28.5 ms apart, so that timeline demands nothing
    // here. The picture at frame 2 of the uneven timeline has 114 ms after it but only 14 ms
    // before, so it may be dropped as well.
    if (after >= 30 && (i == 0 || before >= 30)) {
      EXPECT_TRUE(shown[i]) << "picture " << i << " lasted " << after << " ms";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Timelines, GifPacingTest, ::testing::ValuesIn(kTimelines),
                         [](const ::testing::TestParamInfo<Timeline>& info) {
                           std::string name;
                           // GoogleTest wants letters, digits and underscores in a test name, so
                           // spaces and commas each become an underscore.
                           for (const char c : info.param.name)
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

}  // namespace
}  // namespace vel3::frontends
