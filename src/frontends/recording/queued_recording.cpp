/*
 * Runs a FrameEncoder on a FrameQueue's thread; finish() drains the queue, which ends that thread,
 * before it calls the encoder itself.
 */
#include "frontends/recording/queued_recording.h"

namespace vel3::frontends {

QueuedRecording::QueuedRecording(std::unique_ptr<FrameEncoder> encoder)
    : encoder_(std::move(encoder)),
      queue_([this](std::unique_ptr<machine::FrameImage> image, machine::MachineTime time) {
        encoder_->take(std::move(image), time, queue_.stop());
        if (!encoder_->error().empty())
          failed_ = true;
      }) {}

QueuedRecording::~QueuedRecording() {
  // A recording dropped unfinished still has its encoder end the file.
  if (!finished_)
    finish(0);
}

std::string QueuedRecording::finish(machine::MachineTime end) {
  finished_ = true;
  queue_.drain();
  return encoder_->finish(end, queue_.stop());
}

}  // namespace vel3::frontends
