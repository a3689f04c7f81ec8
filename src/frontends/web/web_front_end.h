#pragma once

// The front end of the browser page: the adapter's frames drawn on the page's
// canvas (which the page shows in the 4:3 shape of the period's monitor), keys
// pressed on the page delivered to the machine's keyboard as a PC keyboard
// types them, and machine time following the browser's clock.
//
// A frame goes to the canvas only when its picture changed, and every wait of
// the program hands the page's thread back to the browser (see WebPacing).
//
// The screen's words go to the page once a key's result has settled (see
// ScreenReading), for assistive technology.
//
// An address that names an entry gives opening keys. Until the program waits
// for a key once they are all typed, the machine runs them unpaced and
// nothing is drawn, so that the page shows the entry at once, as a headless
// run of the same keys leaves it; keys pressed on the page meanwhile are
// held until then.

#include "frontends/text/screen_reading.h"
#include "frontends/web/opening_keys.h"
#include "frontends/web/web_pacing.h"
#include "machine/frontend.h"

namespace vel3::machine {
class Vga;
}

namespace vel3::frontends {

class WebFrontEnd final : public machine::FrontEnd {
 public:
  // `opening` is typed first, a key each time the program waits for one.
  explicit WebFrontEnd(OpeningKeys opening = OpeningKeys({}))
      : opening_(std::move(opening)), skipping_to_entry_(!opening_.used_up()) {}

  // The adapter the canvas shows when the picture cannot wait for a frame.
  void show(const machine::Vga& vga) { vga_ = &vga; }

  void present(const machine::PresentedFrame& frame) override;
  void synchronize(machine::MachineTime now, machine::Keyboard& keyboard) override;
  machine::MachineTime wait_for_key(machine::MachineTime now, machine::Keyboard& keyboard,
                                    machine::KeyWait wait) override;

  // The program has ended: the canvas shows the adapter as the program left
  // it, writes after the last frame included.
  void finish();

 private:
  void draw_adapter();
  // Hands the page's keys to the keyboard.
  void deliver(machine::Keyboard& keyboard);
  void tell(const std::vector<machine::ScreenLine>& fresh);

  const machine::Vga* vga_ = nullptr;
  bool has_picture_ = false;
  OpeningKeys opening_;
  bool skipping_to_entry_ = false;
  WebPacing pacing_;
  ScreenReading reading_;
};

}  // namespace vel3::frontends
