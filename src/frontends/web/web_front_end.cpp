#include "frontends/web/web_front_end.h"

#include <memory>

#include "frontends/web/page.h"
#include "machine/keyboard.h"
#include "machine/vga.h"

namespace vel3::frontends {
namespace {

void Deliver(machine::Keyboard& keyboard) {
  for (const PageInput& input : TakePageInputs()) {
    switch (input.kind) {
      case PageInput::Kind::kKeyStroke:
        keyboard.push(input.stroke);
        break;
      case PageInput::Kind::kCtrlBreak:
        keyboard.press_ctrl_break();
        break;
    }
  }
}

}  // namespace

void WebFrontEnd::present(const machine::PresentedFrame& frame) {
  if (skipping_to_entry_ || (!frame.changed() && has_picture_))
    return;
  DrawOnPage(frame.image());
  has_picture_ = true;
}

void WebFrontEnd::synchronize(machine::MachineTime now, machine::Keyboard& keyboard) {
  if (skipping_to_entry_)
    return;
  pacing_.keep_pace(now);
  Deliver(keyboard);
}

machine::MachineTime WebFrontEnd::wait_for_key(machine::MachineTime now,
                                               machine::Keyboard& keyboard, machine::KeyWait wait) {
  if (skipping_to_entry_) {
    if (const std::optional<machine::KeyStroke> key = opening_.next()) {
      keyboard.push(*key);
      return now;
    }
    // The entry stands on the screen; from here on the page's clock runs.
    skipping_to_entry_ = false;
    draw_adapter();
  }
  Deliver(keyboard);
  if (wait == machine::KeyWait::kTest || !keyboard.empty())
    return now;
  const machine::MachineTime resumed = pacing_.block_for_input(now);
  Deliver(keyboard);
  return resumed;
}

void WebFrontEnd::finish() {
  draw_adapter();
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
