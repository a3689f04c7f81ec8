#include "frontends/window/window_front_end.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "frontends/interactive/screen_changes.h"
#include "frontends/window/direct_rendering.h"
#include "frontends/window/held_standard_error.h"
#include "frontends/window/window_frame.h"
#include "frontends/window/window_title.h"
#include "machine/keyboard.h"
#include "machine/vga.h"
#include "output/numbered_screenshot.h"
#include "output/shown_text.h"

namespace vel3::frontends {
namespace {

constexpr int kBytesPerPixel = 4;

constexpr std::size_t kLineBytes = machine::kFrameWidth * kBytesPerPixel;
// SDL's event wait without a timeout.
constexpr std::chrono::milliseconds kForEver{-1};

// SDL falls back to drivers that draw into memory when it finds no display.
// They serve tests that ask for them by name (SDL_VIDEODRIVER), but a
// window that nobody can see is no front end to choose by default.
bool ShowsAPerson(const char* driver) {
  if (driver == nullptr)
    return false;
  const std::string name = driver;
  if (name != "offscreen" && name != "dummy" && name != "evdev")
    return true;
  const char* requested = SDL_getenv("SDL_VIDEODRIVER");
  return requested != nullptr && name == requested;
}

// The screen's area without its panels; when SDL cannot tell, room for the
// window at `scale` (at least 1) times the picture.
picture::PixelRect UsableArea(int scale, bool square_pixels) {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
    return {usable.x, usable.y, usable.w, usable.h};
  const picture::PixelSize size = ScaledPicture(std::max(1, scale), square_pixels);
  return {0, 0, size.width, size.height};
}

}  // namespace

WindowFrontEnd::WindowFrontEnd(WindowOptions options)
    : options_(options), fullscreen_(options.fullscreen) {
  // Presenting never waits for the display: the machine's own clock paces
  // the frames. A software renderer draws into the window's own surface in
  // memory, never into one that SDL would show through OpenGL.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // SIGINT and SIGTERM are the command's to end the run by, as in every other
  // front end; SDL would make them a request to close the window.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  HeldStandardError looking_for_a_display;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw WindowUnavailable(std::string("no display can be opened: ") + SDL_GetError());
  }
  if (!ShowsAPerson(SDL_GetCurrentVideoDriver())) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw WindowUnavailable(kNoDisplayIsSet);
  }
  const picture::PixelRect usable = UsableArea(options_.scale, options_.square_pixels);
  if (!open_window(
          OpenWindowIn(usable, {}, options_.scale, options_.square_pixels, options_.fit))) {
    const std::string reason = SDL_GetError();
    release();
    throw WindowUnavailable("cannot open a window: " + reason);
  }
  looking_for_a_display.write_out();
  const int scale = fit_window_to_screen(usable);
  if (options_.scale > scale) {
    std::cerr << "vel3: the window does not fit the screen at scale " << options_.scale
              << "; it opens at " << (scale > 0 ? "scale " + std::to_string(scale) : "less")
              << '\n';
  }
  SDL_ShowCursor(fullscreen_ ? SDL_DISABLE : SDL_ENABLE);
  draw(Drawing::kWhole);
}

bool WindowFrontEnd::open_window(WindowOpening opening) {
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                       (fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  picture::PixelRect inside = opening.inside;
  // Without a window manager (a bare X server) nothing moves and sizes a
  // fullscreen window to cover the screen: it opens so, and is given its
  // size in a window afterwards.
  if (SDL_Rect screen{}; fullscreen_ && SDL_GetDisplayBounds(0, &screen) == 0)
    inside = {screen.x, screen.y, screen.w, screen.h};
  window_ = SDL_CreateWindow(options_.title.c_str(), inside.x, inside.y, inside.width,
                             inside.height, flags);
  if (window_ == nullptr)
    return false;
  NameWindow(window_, options_.title);
  // Below half its size, linear filtering on a graphics card would skip lines.
  const picture::PixelSize smallest = PictureShape(options_.square_pixels);
  SDL_SetWindowMinimumSize(window_, smallest.width / 2, smallest.height / 2);

  // A renderer named by the user (SDL_RENDER_DRIVER) is SDL's to choose.
  const char* requested = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const bool chosen_by_user = requested != nullptr && *requested != '\0';
  if (chosen_by_user || RendersOnAGraphicsCard(window_))
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr)
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (fullscreen_)
    SDL_SetWindowSize(window_, opening.inside.width, opening.inside.height);
  if (renderer_ != nullptr)
    picture_ = CreateWindowPicture(renderer_, options_.scaling);
  return picture_ != nullptr;
}

int WindowFrontEnd::fit_window_to_screen(picture::PixelRect usable) {
  const WindowOpening opening = OpenWindowIn(usable, FrameAround(window_), options_.scale,
                                             options_.square_pixels, options_.fit);
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  if (!fullscreen_ && (width != opening.inside.width || height != opening.inside.height)) {
    SDL_SetWindowSize(window_, opening.inside.width, opening.inside.height);
    SDL_SetWindowPosition(window_, opening.inside.x, opening.inside.y);
  }
  return opening.scale;
}

WindowFrontEnd::~WindowFrontEnd() {
  release();
}

void WindowFrontEnd::release() {
  picture_.reset();
  if (renderer_ != nullptr)
    SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr)
    SDL_DestroyWindow(window_);
  renderer_ = nullptr;
  window_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowFrontEnd::present(const machine::PresentedFrame& frame) {
  if (!frame.changed() && shown_)
    return;
  // When the picture shown is the frame before's, only the lines the adapter
  // may have changed since need a look.
  const std::optional<machine::FrameLines> changed =
      shown_is_frame_before_ ? frame.changed_lines() : machine::FrameLines{};
  if (!changed)
    return;
  const machine::FrameImage& image = frame.image();
  const std::optional<picture::LineSpan> lines =
      lines_differing(image, {changed->first, changed->last});
  shown_is_frame_before_ = true;
  // A frame that looks like the one shown is neither waited for nor drawn.
  if (!lines)
    return;
  // Events that come meanwhile stay in SDL's queue for synchronize().
  pacing_.keep_pace(frame.time(), [](std::optional<std::chrono::milliseconds> timeout) {
    return SDL_WaitEventTimeout(nullptr, static_cast<int>(timeout.value_or(kForEver).count())) != 0;
  });
  if (upload(image, *lines))
    draw(Drawing::kChanges);
}

void WindowFrontEnd::synchronize(machine::MachineTime, machine::Keyboard& keyboard) {
  handle_events(keyboard, nullptr);
}

machine::MachineTime WindowFrontEnd::wait_for_key(machine::MachineTime now,
                                                  machine::Keyboard& keyboard,
                                                  machine::KeyWait wait) {
  const auto wait_for_events = [&](std::optional<std::chrono::milliseconds> timeout) {
    if (stopping_)
      return true;
    SDL_Event event;
    const bool got_event =
        SDL_WaitEventTimeout(&event, static_cast<int>(timeout.value_or(kForEver).count())) != 0;
    // The wait has asked the window system already.
    last_pump_ = std::chrono::steady_clock::now();
    handle_events(keyboard, got_event ? &event : nullptr);
    return got_event;
  };
  if (wait == machine::KeyWait::kTest) {
    pacing_.keep_pace(now, wait_for_events);
    handle_events(keyboard, nullptr);
    return now;
  }
  // The picture as the program left it, which no frame may have shown yet.
  const auto show = [this] {
    if (upload_current_picture())
      draw(Drawing::kChanges);
  };
  // A redraw the window system asks for (exposed, resized) comes as an event.
  const std::optional<machine::MachineTime> next_change =
      vga_ != nullptr ? NextBlinkTurnShown(*vga_, now) : std::nullopt;
  return pacing_.block_for_input(now, next_change, show, wait_for_events);
}

void WindowFrontEnd::stop_waiting() {
  stopping_ = true;
  // Wakes the wait for events; SDL's queue takes events from any thread.
  SDL_Event wake{};
  wake.type = SDL_USEREVENT;
  SDL_PushEvent(&wake);
}

void WindowFrontEnd::finish() {
  if (!options_.linger || closed_ || stopping_)
    return;
  upload_current_picture();
  draw(Drawing::kWhole);
  // Keys pressed while the program was ending were meant for the program.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
  SDL_Event event;
  while (!stopping_ && SDL_WaitEvent(&event) != 0) {
    collect_events(&event);
    if (apply_inputs(nullptr))
      return;
  }
}

std::optional<picture::LineSpan> WindowFrontEnd::lines_differing(const machine::FrameImage& image,
                                                                 picture::LineSpan within) const {
  if (!shown_)
    return picture::LineSpan{0, machine::kFrameHeight - 1};
  return ChangedLines(*shown_, image, within);
}

bool WindowFrontEnd::upload(const machine::FrameImage& image, picture::LineSpan lines) {
  if (!shown_)
    shown_ = std::make_unique<machine::FrameImage>();
  const std::size_t changed = static_cast<std::size_t>(lines.first) * kLineBytes;
  std::memcpy(shown_->rgba.data() + changed, image.rgba.data() + changed,
              static_cast<std::size_t>(lines.last - lines.first + 1) * kLineBytes);
  return picture_ != nullptr && picture_->update(*shown_, lines);
}

bool WindowFrontEnd::upload_current_picture() {
  if (vga_ == nullptr)
    return false;
  if (!current_)
    current_ = std::make_unique<machine::FrameImage>();
  vga_->render(*current_);
  // Drawn from the adapter as it stands, it may show what no frame has yet.
  shown_is_frame_before_ = false;
  const std::optional<picture::LineSpan> lines = lines_differing(*current_);
  return lines && upload(*current_, *lines);
}

void WindowFrontEnd::draw(Drawing drawing) {
  redraw_pending_ = false;
  if (shown_ && picture_) {
    picture::PixelSize output;
    SDL_GetRendererOutputSize(renderer_, &output.width, &output.height);
    picture_->draw(*shown_, PicturePlacement(output, options_.square_pixels, options_.fit),
                   drawing);
  } else {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(renderer_);
  }
  SDL_RenderPresent(renderer_);
}

void WindowFrontEnd::save_screenshot() {
  if (!shown_)
    return;
  std::filesystem::path written;
  const std::string error =
      output::WriteNumberedScreenshot(*shown_, std::filesystem::current_path(), written);
  if (error.empty()) {
    std::cerr << "vel3: screenshot " << output::ShownText(written.string()) << '\n';
  } else {
    std::cerr << "vel3: " << output::ShownMessage(error) << '\n';
  }
}

void WindowFrontEnd::toggle_fullscreen() {
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  SDL_ShowCursor(fullscreen_ ? SDL_DISABLE : SDL_ENABLE);
  redraw_pending_ = true;
}

void WindowFrontEnd::handle_events(machine::Keyboard& keyboard, const SDL_Event* first) {
  collect_events(first);
  apply_inputs(&keyboard);
}

void WindowFrontEnd::collect_events(const SDL_Event* first) {
  inputs_.clear();
  if (first != nullptr)
    TranslateEvent(*first, inputs_);
  // Each question to the window system costs system calls, and the machine
  // comes by several times a frame; a person notices no 10 ms.
  const auto now = std::chrono::steady_clock::now();
  if (now - last_pump_ >= kPumpInterval) {
    SDL_PumpEvents();
    last_pump_ = now;
  }
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
    TranslateEvent(event, inputs_);
}

bool WindowFrontEnd::apply_inputs(machine::Keyboard* keyboard) {
  bool ends_wait = false;
  for (const WindowInput& input : inputs_)
    ends_wait = apply(input, keyboard) || ends_wait;
  if (redraw_pending_)
    draw(Drawing::kWhole);
  return ends_wait;
}

bool WindowFrontEnd::apply(const WindowInput& input, machine::Keyboard* keyboard) {
  switch (input.kind) {
    case WindowInput::Kind::kKeyStroke:
      if (keyboard != nullptr)
        keyboard->push(input.stroke);
      return true;
    case WindowInput::Kind::kCtrlBreak:
      if (keyboard != nullptr)
        keyboard->press_ctrl_break();
      return true;
    case WindowInput::Kind::kClose:
      // Closing the window asks the program to end as Ctrl-Break does.
      closed_ = true;
      if (keyboard != nullptr)
        keyboard->press_ctrl_break();
      return true;
    case WindowInput::Kind::kOtherKey:
      return true;
    case WindowInput::Kind::kToggleFullscreen:
      toggle_fullscreen();
      return false;
    case WindowInput::Kind::kScreenshot:
      save_screenshot();
      return false;
    case WindowInput::Kind::kReload:
      picture_ = CreateWindowPicture(renderer_, options_.scaling);
      shown_.reset();
      upload_current_picture();
      redraw_pending_ = true;
      return false;
    case WindowInput::Kind::kRedraw:
      redraw_pending_ = true;
      return false;
  }
  return false;
}

}  // namespace vel3::frontends
