/*
 * Passes changed frames from the thread calling add() to a worker that runs the encode callback,
 * through a bounded queue under one mutex. One condition variable serves both directions, so a
 * change to the queue, the stop time or the draining flag wakes all waiters, and each checks its
 * own condition again.
 */
#include "frontends/recording/frame_queue.h"

#include <algorithm>

namespace vel3::frontends {
namespace {

// Frames waiting for the encoder (1.2 MB each); past this the magazine
// waits for it.
constexpr std::size_t kQueueLimit = 4;

}  // namespace

FrameQueue::FrameQueue(Encode encode) : encode_(std::move(encode)), worker_([this] { run(); }) {}

FrameQueue::~FrameQueue() {
  drain();
}

void FrameQueue::add(const machine::PresentedFrame& frame) {
  if (!started_) {
    started_ = true;
  } else if (!frame.changed()) {
    return;
  }
  auto image = std::make_unique<machine::FrameImage>(frame.image());
  std::unique_lock lock(mutex_);
  while (queue_.size() >= kQueueLimit) {
    if (stop_.reached())
      return;
    // No deadline until stop_by() sets one; its notification ends this wait, and the loop then
    // picks up the new time.
    if (stop_time_ == std::chrono::steady_clock::time_point::max())
      queue_changed_.wait(lock);
    else
      queue_changed_.wait_until(lock, stop_time_);
  }
  queue_.push_back(Pending{std::move(image), frame.time()});
  queue_changed_.notify_all();
}

void FrameQueue::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    queue_changed_.wait(lock, [this] { return !queue_.empty() || draining_; });
    if (queue_.empty())
      break;
    Pending next = std::move(queue_.front());
    queue_.pop_front();
    queue_changed_.notify_all();
    // Unlocked while encoding, so that add() can refill the queue; the frame being encoded no
    // longer counts towards the limit.
    lock.unlock();
    if (!stop_.reached())
      encode_(std::move(next.image), next.time);
    lock.lock();
  }
}

void FrameQueue::stop_by(std::chrono::steady_clock::time_point when) {
  std::lock_guard lock(mutex_);
  stop_time_ = std::min(stop_time_, when);
  stop_.set(stop_time_);
  queue_changed_.notify_all();
}

void FrameQueue::drain() {
  if (!worker_.joinable())
    return;
  {
    std::lock_guard lock(mutex_);
    draining_ = true;
    queue_changed_.notify_all();
  }
  worker_.join();
}

}  // namespace vel3::frontends
