#pragma once

// The frames a recording takes, handed from the machine's thread to an
// encoder's: the first frame presented and every one whose picture changed,
// each with the machine time it began. An unchanged frame only lengthens the
// one before it, so it is not handed over.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>

#include "machine/frame.h"

namespace vel3::frontends {

// The wall-clock moment from which an encoder takes no more pictures; set on
// one thread, read on the encoder's.
class EncodingStop {
 public:
  void set(std::chrono::steady_clock::time_point when) { at_ns_ = when.time_since_epoch().count(); }
  bool reached() const {
    return std::chrono::steady_clock::now().time_since_epoch().count() >= at_ns_.load();
  }

 private:
  std::atomic<std::chrono::steady_clock::rep> at_ns_{
      std::numeric_limits<std::chrono::steady_clock::rep>::max()};
};

class FrameQueue {
 public:
  using Encode = std::function<void(std::unique_ptr<machine::FrameImage>, machine::MachineTime)>;

  // Starts the encoder's thread, which calls `encode` for every frame in
  // turn.
  explicit FrameQueue(Encode encode);
  // Waits for the encoder to take every frame handed over.
  ~FrameQueue();
  FrameQueue(const FrameQueue&) = delete;
  FrameQueue& operator=(const FrameQueue&) = delete;

  void add(const machine::PresentedFrame& frame);
  // Waits until the encoder has taken every frame; no frame is added after.
  void drain();
  // From `when` on, frames are dropped instead of encoded (see EncodingStop);
  // an add() waiting for room returns by then.
  void stop_by(std::chrono::steady_clock::time_point when);
  // For an encoder's own long loops.
  const EncodingStop& stop() const { return stop_; }

 private:
  struct Pending {
    std::unique_ptr<machine::FrameImage> image;
    machine::MachineTime time = 0;
  };
  void run();

  Encode encode_;
  std::mutex mutex_;
  std::condition_variable queue_changed_;
  std::deque<Pending> queue_;
  bool draining_ = false;
  EncodingStop stop_;
  std::chrono::steady_clock::time_point stop_time_ = std::chrono::steady_clock::time_point::max();
  bool started_ = false;
  std::thread worker_;
};

}  // namespace vel3::frontends
