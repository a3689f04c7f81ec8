/*
 * Passes frames out to the canvas and queued page keys in to the keyboard, keeping machine time to
 * the browser's clock. While opening keys are being typed, present and synchronize return at once
 * and wait_for_key pushes one key a call; the call that finds none left ends this and draws. Keys
 * given and frames shown are noted in reading_, whose news goes to the page. Without an adapter
 * from show, no words are sent.
 */
#include "frontends/web/web_front_end.h"

#include <memory>
#include <string>
#include <vector>

#include "frontends/web/page.h"
#include "machine/keyboard.h"
#include "machine/vga.h"

namespace vel3::frontends {
namespace {

std::string Lines(const std::vector<machine::ScreenLine>& lines) {
  std::string text;
  for (const machine::ScreenLine& line : lines) {
    if (!text.empty())
      text += '\n';
    text += line.text;
  }
  return text;
}

}  // namespace

void WebFrontEnd::deliver(machine::Keyboard& keyboard) {
  for (const PageInput& input : TakePageInputs()) {
    switch (input.kind) {
      case PageInput::Kind::kKeyStroke:
        keyboard.push(input.stroke);
        break;
      case PageInput::Kind::kCtrlBreak:
        keyboard.press_ctrl_break();
        break;
    }
    reading_.key_given();
  }
}

void WebFrontEnd::tell(const std::vector<machine::ScreenLine>& fresh) {
  if (!fresh.empty() && vga_ != nullptr)
    TellOnPage(Lines(reading_.lines(*vga_)), Lines(fresh));
}

void WebFrontEnd::present(const machine::PresentedFrame& frame) {
  // The first frame is drawn even when unchanged, as the canvas has no picture yet.
  if (skipping_to_entry_ || (!frame.changed() && has_picture_))
    return;
  if (vga_ != nullptr)
    reading_.frame_shown(*vga_);
  DrawOnPage(frame.image());
  has_picture_ = true;
}

void WebFrontEnd::synchronize(machine::MachineTime now, machine::Keyboard& keyboard) {
  if (skipping_to_entry_)
    return;
  // Pacing may sleep, so keys are delivered after it, to include those pressed meanwhile.
  pacing_.keep_pace(now);
  deliver(keyboard);
}

machine::MachineTime WebFrontEnd::wait_for_key(machine::MachineTime now,
                                               machine::Keyboard& keyboard, machine::KeyWait wait) {
  if (skipping_to_entry_) {
    if (const std::optional<machine::KeyStroke> key = opening_.next()) {
      keyboard.push(*key);
      reading_.key_given();
      return now;
    }
    // The entry stands on the screen; from here on the page's clock runs.
    skipping_to_entry_ = false;
    // The frames presented while skipping were dropped, so the picture comes from the adapter
    // itself.
    draw_adapter();
  }
  if (vga_ != nullptr)
    tell(reading_.take_news(*vga_, now, wait));
  deliver(keyboard);
  // A mere test never sleeps, nor does a wait whose key is already there.
  if (wait == machine::KeyWait::kTest || !keyboard.empty())
    return now;
  const machine::MachineTime resumed = pacing_.block_for_input(now);
  // A key that ended the sleep is still in the page's queue.
  deliver(keyboard);
  return resumed;
}

void WebFrontEnd::finish() {
  draw_adapter();
  if (vga_ != nullptr)
    tell(reading_.take_last_news(*vga_));
}

void WebFrontEnd::draw_adapter() {
  if (vga_ == nullptr)
    return;
  auto image = std::make_unique<machine::FrameImage>();
  vga_->render(*image);
  DrawOnPage(*image);
  has_picture_ = true;
}

}  // namespace vel3::frontends
