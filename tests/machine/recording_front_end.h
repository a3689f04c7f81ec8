#pragma once

// A front end that keeps what it is shown: every presented frame's number,
// time, change flag and changed lines, and the picture of one chosen frame.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "machine/frontend.h"

namespace vel3::machine::testing {

struct PresentedFrameRecord {
  std::uint64_t number = 0;
  MachineTime time = 0;
  bool changed = false;
  std::optional<FrameLines> changed_lines;
};

class RecordingFrontEnd : public FrontEnd {
 public:
  explicit RecordingFrontEnd(std::optional<std::uint64_t> frame_to_keep = std::nullopt)
      : frame_to_keep_(frame_to_keep) {}

  void present(const PresentedFrame& frame) override {
    frames.push_back({frame.number(), frame.time(), frame.changed(), frame.changed_lines()});
    if (frame_to_keep_ == frame.number()) {
      *kept_picture = frame.image();
    }
  }
  void synchronize(MachineTime, Keyboard&) override {}
  MachineTime wait_for_key(MachineTime now, Keyboard&, KeyWait) override { return now; }

  std::vector<PresentedFrameRecord> frames;
  std::unique_ptr<FrameImage> kept_picture = std::make_unique<FrameImage>();

 private:
  std::optional<std::uint64_t> frame_to_keep_;
};

}  // namespace vel3::machine::testing
