#pragma once

// The front end for a person at a desktop: the adapter's frames in an SDL
// window, shaped like the monitor of the period (or with square pixels),
// scaled sharply to the window, fullscreen on Alt+Enter or F11, a numbered
// screenshot on Ctrl+F5; keys typed
// into the window reach the machine's keyboard as a PC keyboard types them.
// Machine time follows the wall clock.
//
// A frame is uploaded and shown only when its picture changed, and a program
// waiting for a key sleeps in the window system's event wait, so an idle
// reader costs almost nothing.

#include <SDL.h>
#include <atomic>

#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "frontends/interactive/interactive_front_end.h"
#include "frontends/interactive/real_time_pacing.h"
#include "frontends/window/window_geometry.h"
#include "frontends/window/window_input.h"
#include "frontends/window/window_options.h"
#include "frontends/window/window_picture.h"

namespace vel3::machine {
class Vga;
}

namespace vel3::frontends {

// No window can be opened: no display, or SDL cannot use it.
class WindowUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class WindowFrontEnd final : public InteractiveFrontEnd {
 public:
  // How often the window system is asked for new events while the program
  // runs (a blocking key wait asks it at once).
  static constexpr std::chrono::milliseconds kPumpInterval{10};

  // Opens the window; throws WindowUnavailable with SDL's reason.
  explicit WindowFrontEnd(WindowOptions options);
  ~WindowFrontEnd() override;
  WindowFrontEnd(const WindowFrontEnd&) = delete;
  WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

  // The adapter whose picture the window shows when the program has ended.
  void watch(const machine::Vga& vga) override { vga_ = &vga; }

  void present(const machine::PresentedFrame& frame) override;
  void synchronize(machine::MachineTime now, machine::Keyboard& keyboard) override;
  machine::MachineTime wait_for_key(machine::MachineTime now, machine::Keyboard& keyboard,
                                    machine::KeyWait wait) override;

  // The program has ended: shows the adapter as it was left until a key is
  // pressed or the window is closed; at once without linger, or when the
  // window was closed already.
  void finish() override;
  void stop_waiting() override;

  std::uint32_t window_id() const { return SDL_GetWindowID(window_); }
  bool closed() const { return closed_; }

 private:
  void release();
  // Opens the window and its renderer; false when either cannot be made.
  bool open_window(WindowOpening opening);
  // Brings the window inside the screen's usable area with its frame, now
  // that the frame is known; returns the whole scale it has.
  int fit_window_to_screen(picture::PixelRect usable);
  // The lines among `within` in which `image` differs from the picture
  // shown; all of them before the first picture.
  std::optional<picture::LineSpan> lines_differing(const machine::FrameImage& image,
                                                   picture::LineSpan within = {
                                                       0, machine::kFrameHeight - 1}) const;
  // Writes lines `lines` of `image` into the picture shown and sends them to
  // the renderer; false when it cannot take them.
  bool upload(const machine::FrameImage& image, picture::LineSpan lines);
  // Uploads the adapter's picture as it stands; false when it is the one shown.
  bool upload_current_picture();
  void draw(Drawing drawing);
  void toggle_fullscreen();
  // Writes the picture shown as the next numbered PNG in the current folder.
  void save_screenshot();
  // Takes `first` (if any) and every event waiting, and acts on them.
  void handle_events(machine::Keyboard& keyboard, const SDL_Event* first);
  void collect_events(const SDL_Event* first);
  // Acts on the inputs collected, keys going to `keyboard` (none after the
  // program). Returns true when one of them ends the wait after the program.
  bool apply_inputs(machine::Keyboard* keyboard);
  bool apply(const WindowInput& input, machine::Keyboard* keyboard);

  WindowOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<WindowPicture> picture_;
  const machine::Vga* vga_ = nullptr;
  // The frame the texture shows; none before the first.
  std::unique_ptr<machine::FrameImage> shown_;
  // The picture shown is the last frame presented.
  bool shown_is_frame_before_ = false;
  // The adapter's picture as it stands, rendered while the program waits.
  std::unique_ptr<machine::FrameImage> current_;
  RealTimePacing pacing_;
  std::chrono::steady_clock::time_point last_pump_{};
  std::vector<WindowInput> inputs_;
  bool fullscreen_ = false;
  bool redraw_pending_ = false;
  bool closed_ = false;
  // The run must end (stop_waiting): nothing waits for input any more.
  std::atomic<bool> stopping_ = false;
};

}  // namespace vel3::frontends
