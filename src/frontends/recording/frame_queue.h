#pragma once

// The frames a recording takes, handed from the machine's thread to an
// encoder's: the first frame presented and every one whose picture changed,
// each with the machine time it began. An unchanged frame only lengthens the
// one before it, so it is not handed over.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "machine/frame.h"

namespace vel3::frontends {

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
  bool started_ = false;
  std::thread worker_;
};

}  // namespace vel3::frontends
