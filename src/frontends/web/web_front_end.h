#pragma once

// The front end of the browser page: the adapter's frames drawn on the page's
// canvas (which the page shows in the 4:3 shape of the period's monitor), keys
// pressed on the page delivered to the machine's keyboard as a PC keyboard
// types them, and machine time following the browser's clock.
//
// A frame goes to the canvas only when its picture changed, and every wait of
// the program hands the page's thread back to the browser (see WebPacing).

#include "frontends/web/reader_address.h"
#include "frontends/web/web_pacing.h"
#include "machine/frontend.h"

namespace vel3::machine {
class Vga;
}

namespace vel3::frontends {

class WebFrontEnd final : public machine::FrontEnd {
 public:
  // `opening` is typed first, a key each time the program waits for one.
  explicit WebFrontEnd(OpeningKeys opening = OpeningKeys({})) : opening_(std::move(opening)) {}

  void present(const machine::PresentedFrame& frame) override;
  void synchronize(machine::MachineTime now, machine::Keyboard& keyboard) override;
  machine::MachineTime wait_for_key(machine::MachineTime now, machine::Keyboard& keyboard,
                                    machine::KeyWait wait) override;

  // The program has ended: the canvas shows the adapter as the program left
  // it, writes after the last frame included.
  void finish(const machine::Vga& vga);

 private:
  bool has_picture_ = false;
  OpeningKeys opening_;
  WebPacing pacing_;
};

}  // namespace vel3::frontends
