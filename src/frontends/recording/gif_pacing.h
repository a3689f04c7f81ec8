#pragma once

// When each picture of a GIF is shown. A GIF counts time in hundredths of a
// second and browsers show a delay under two hundredths as ten, so every
// frame here lasts two hundredths or more; the machine changes its picture up
// to 70 times a second, so some pictures are left out. The choice keeps every
// moment of the GIF within 10 ms of a moment at which the machine showed the
// same picture, and the GIF as long as the machine's run to within 10 ms.
//
// Frame by frame: the GIF's next frame begins at `start`; it shows the last
// picture the machine had shown by start + 10 ms, which lasts on the machine
// until the next picture, at `next`. The GIF frame ends at `next` rounded to
// hundredths, or two hundredths after its start if that is later (which is
// within 10 ms of `next`, since the picture at `next` came after start +
// 10 ms). Pictures replaced before start + 10 ms are left out.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "machine/frame.h"

namespace vel3::frontends {

inline constexpr int kShortestGifDelayHundredths = 2;

template <typename Picture>
class GifPacing {
 public:
  struct Shown {
    Picture picture;
    int delay_hundredths = 0;
  };

  explicit GifPacing(machine::MachineTime start) : start_(start) {}

  // Takes the next picture the machine showed, from `time` on; returns the
  // pictures whose time in the GIF is now settled, in order.
  std::vector<Shown> add(Picture picture, machine::MachineTime time) {
    waiting_.push_back({std::move(picture), time});
    std::vector<Shown> settled;
    while (next_is_waiting())
      settled.push_back(settle_next());
    return settled;
  }

  // The machine's run ended at `end`: the rest of the pictures.
  std::vector<Shown> finish(machine::MachineTime end) {
    std::vector<Shown> settled;
    while (!waiting_.empty()) {
      settled.push_back(next_is_waiting() ? settle_next()
                                          : settle_next(std::max(end, waiting_.back().time)));
    }
    return settled;
  }

 private:
  struct Waiting {
    Picture picture;
    machine::MachineTime time = 0;
  };
  static constexpr machine::MachineTime kHundredthNs = 10'000'000;

  machine::MachineTime latest_shown_at_start() const {
    return start_ + (start_hundredths_ + 1) * kHundredthNs;
  }

  // A picture that the GIF frame at start_hundredths_ does not show is
  // waiting, which tells when that frame ends.
  bool next_is_waiting() const {
    return waiting_.size() > 1 && waiting_.back().time > latest_shown_at_start();
  }

  // The GIF frame at start_hundredths_; it ends at the next picture waiting,
  // or at `run_end` when none is.
  Shown settle_next(machine::MachineTime run_end = 0) {
    std::size_t shown = 0;
    while (shown + 1 < waiting_.size() && waiting_[shown + 1].time <= latest_shown_at_start())
      ++shown;
    const machine::MachineTime next =
        shown + 1 < waiting_.size() ? waiting_[shown + 1].time : run_end;
    const std::int64_t next_hundredths = (next - start_ + kHundredthNs / 2) / kHundredthNs;
    const std::int64_t end_hundredths =
        std::max(start_hundredths_ + kShortestGifDelayHundredths, next_hundredths);
    Shown result{std::move(waiting_[shown].picture),
                 static_cast<int>(end_hundredths - start_hundredths_)};
    waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(shown) + 1);
    start_hundredths_ = end_hundredths;
    return result;
  }

  machine::MachineTime start_;
  std::int64_t start_hundredths_ = 0;
  std::deque<Waiting> waiting_;
};

}  // namespace vel3::frontends
