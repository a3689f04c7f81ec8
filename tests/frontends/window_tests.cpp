// The window front end on SDL's offscreen video driver: key events become a
// PC keyboard's keystrokes, the window shows the adapter's frames sharply in
// the monitor's shape, and after the program the last picture stays until a
// key is pressed.

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "frontends/window/window_front_end.h"
#include "frontends/window/window_geometry.h"
#include "frontends/window/window_picture.h"
#include "machine/keyboard.h"
#include "machine/machine.h"
#include "machine/vga.h"
#include "screen_pattern.h"
#include "support/png_pixels.h"

namespace vel3::frontends {
namespace {

// Before SDL starts: a window in memory, drawn by SDL's own software
// renderer, whose pixels can be read back.
const bool kOffscreen = [] {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  return true;
}();

constexpr std::uint32_t kTextMemory = 0xB8000;

SDL_Event KeyDown(SDL_Keycode key, SDL_Scancode scancode, Uint16 modifiers = KMOD_NONE) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = key;
  event.key.keysym.scancode = scancode;
  event.key.keysym.mod = modifiers;
  return event;
}

SDL_Event Text(const char* text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  std::strncpy(event.text.text, text, sizeof event.text.text - 1);
  return event;
}

SDL_Event Quit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  return event;
}

std::vector<std::uint8_t> ReadBack(const WindowFrontEnd& front_end, PixelSize size) {
  SDL_Renderer* renderer = SDL_GetRenderer(SDL_GetWindowFromID(front_end.window_id()));
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size.width * size.height * 4));
  EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                                 size.width * 4),
            0)
      << SDL_GetError();
  return pixels;
}

// Every code in colours of the palette, with the cursor off so that no frame
// differs from the next.
void DrawPattern(machine::Machine& machine) {
  testing::WriteEveryCode(machine);
  machine.bios_set_cursor_shape(0x26, 0x07);
}

TEST(WindowInput, KeyEventsBecomeTheKeystrokesOfAPcKeyboard) {
  struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    std::vector<machine::KeyStroke> keys;
    int breaks = 0;
  };
  const machine::KeyStroke kUp{0x48, 0};
  const Case cases[] = {
      {"Enter", {KeyDown(SDLK_RETURN, SDL_SCANCODE_RETURN)}, {{0x1C, 0x0D}}},
      {"keypad Enter", {KeyDown(SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER)}, {{0x1C, 0x0D}}},
      {"Esc", {KeyDown(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE)}, {{0x01, 0x1B}}},
      {"Backspace", {KeyDown(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE)}, {{0x0E, 0x08}}},
      {"Tab", {KeyDown(SDLK_TAB, SDL_SCANCODE_TAB)}, {{0x0F, 0x09}}},
      {"Up", {KeyDown(SDLK_UP, SDL_SCANCODE_UP)}, {kUp}},
      {"Down", {KeyDown(SDLK_DOWN, SDL_SCANCODE_DOWN)}, {{0x50, 0}}},
      {"Left", {KeyDown(SDLK_LEFT, SDL_SCANCODE_LEFT)}, {{0x4B, 0}}},
      {"Right", {KeyDown(SDLK_RIGHT, SDL_SCANCODE_RIGHT)}, {{0x4D, 0}}},
      {"Page Up", {KeyDown(SDLK_PAGEUP, SDL_SCANCODE_PAGEUP)}, {{0x49, 0}}},
      {"Page Down", {KeyDown(SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN)}, {{0x51, 0}}},
      {"Home", {KeyDown(SDLK_HOME, SDL_SCANCODE_HOME)}, {{0x47, 0}}},
      {"End", {KeyDown(SDLK_END, SDL_SCANCODE_END)}, {{0x4F, 0}}},
      {"Delete", {KeyDown(SDLK_DELETE, SDL_SCANCODE_DELETE)}, {{0x53, 0}}},
      {"F1", {KeyDown(SDLK_F1, SDL_SCANCODE_F1)}, {{0x3B, 0}}},
      {"F10", {KeyDown(SDLK_F10, SDL_SCANCODE_F10)}, {{0x44, 0}}},
      {"keypad 8, Num Lock off", {KeyDown(SDLK_KP_8, SDL_SCANCODE_KP_8)}, {kUp}},
      {"keypad 8, Num Lock on",
       {KeyDown(SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM), Text("8")},
       {{0x09, '8'}}},
      {"a", {KeyDown(SDLK_a, SDL_SCANCODE_A), Text("a")}, {{0x1E, 'a'}}},
      {"Shift+h", {KeyDown(SDLK_h, SDL_SCANCODE_H, KMOD_LSHIFT), Text("H")}, {{0x23, 'H'}}},
      {"Shift+p", {KeyDown(SDLK_p, SDL_SCANCODE_P, KMOD_LSHIFT), Text("P")}, {{0x19, 'P'}}},
      {"semicolon", {Text(";")}, {{0x27, ';'}}},
      {"two characters", {Text("ab")}, {{0x1E, 'a'}, {0x30, 'b'}}},
      {"e acute", {Text("\xc3\xa9")}, {{0x00, 0x82}}},
      {"euro sign, which CP437 lacks", {Text("\xe2\x82\xac")}, {}},
      {"Ctrl+A", {KeyDown(SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL)}, {{0x1E, 0x01}}},
      {"Ctrl+C", {KeyDown(SDLK_c, SDL_SCANCODE_C, KMOD_RCTRL)}, {{0x00, 0x00}}, 1},
      {"Ctrl+Break", {KeyDown(SDLK_PAUSE, SDL_SCANCODE_PAUSE, KMOD_LCTRL)}, {{0x00, 0x00}}, 1},
      {"Shift alone", {KeyDown(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT)}, {}},
      {"F11 and Alt+Enter switch fullscreen",
       {KeyDown(SDLK_F11, SDL_SCANCODE_F11), KeyDown(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT)},
       {}},
      {"closing the window", {Quit()}, {{0x00, 0x00}}, 1},
  };
  WindowFrontEnd front_end({.scale = 1, .square_pixels = true, .linger = false});
  machine::Keyboard keyboard;
  int breaks = 0;
  keyboard.set_break_hook([&breaks] { ++breaks; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    breaks = 0;
    for (SDL_Event event : c.events)
      ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    EXPECT_EQ(front_end.wait_for_key(1000, keyboard, machine::KeyWait::kTest), 1000);
    std::vector<machine::KeyStroke> keys;
    while (const std::optional<machine::KeyStroke> key = keyboard.pop())
      keys.push_back(*key);
    ASSERT_EQ(keys.size(), c.keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
      EXPECT_EQ(keys[i].scan_code, c.keys[i].scan_code) << i;
      EXPECT_EQ(keys[i].character, c.keys[i].character) << i;
    }
    EXPECT_EQ(breaks, c.breaks);
  }
  EXPECT_TRUE(front_end.closed());
}

// The window, at scale 1, shows the adapter's picture as it is now: every
// window line one of the frame's lines, whole, the nearest one above it.
void ExpectShowsTheAdapter(const WindowFrontEnd& front_end, const machine::Vga& vga,
                           bool square_pixels) {
  auto frame = std::make_unique<machine::FrameImage>();
  vga.render(*frame);
  const PixelSize size = PictureShape(square_pixels);
  const std::vector<std::uint8_t> shown = ReadBack(front_end, size);
  constexpr std::size_t kLineBytes = 720 * 4;
  for (int y = 0; y < size.height; ++y) {
    const int line = FrameLineShownAt(y, size.height);
    EXPECT_EQ(std::memcmp(shown.data() + y * kLineBytes, frame->rgba.data() + line * kLineBytes,
                          kLineBytes),
              0)
        << "window line " << y << ", frame line " << line;
  }
}

TEST(WindowFrontEnd, ShowsTheAdaptersFramesWithSquarePixelsOrInTheMonitorsShape) {
  for (const bool square_pixels : {true, false}) {
    SCOPED_TRACE(square_pixels ? "square pixels" : "4:3");
    WindowFrontEnd front_end({.scale = 1, .square_pixels = square_pixels, .linger = false});
    machine::Machine machine(front_end, {});
    front_end.watch(machine.vga());
    DrawPattern(machine);
    machine.wait_ms(50);
    ExpectShowsTheAdapter(front_end, machine.vga(), square_pixels);

    // A few lines change: only they are sent again, and the window still
    // shows the whole frame.
    machine.write8(kTextMemory + 12 * 160, 'X');
    machine.write8(kTextMemory + 12 * 160 + 1, 0x4F);
    machine.wait_ms(50);
    ExpectShowsTheAdapter(front_end, machine.vga(), square_pixels);
  }
}

TEST(WindowPicture, StretchesTheFramesLinesToTheShapeAndFindsTheLinesThatChanged) {
  EXPECT_EQ(FrameLineShownAt(0, 540), 0);
  EXPECT_EQ(FrameLineShownAt(1, 540), 0);
  EXPECT_EQ(FrameLineShownAt(539, 540), 399);
  EXPECT_EQ(FrameLineShownAt(123, 400), 123);
  // Frame lines 0-19 fill texture lines 0-26 exactly; line 1 shows on lines 2 and 3.
  EXPECT_EQ(TextureLinesShowing({0, 19}, 540), (LineRange{0, 26}));
  EXPECT_EQ(TextureLinesShowing({1, 1}, 540), (LineRange{2, 2}));
  EXPECT_EQ(TextureLinesShowing({399, 399}, 540), (LineRange{539, 539}));
  EXPECT_EQ(TextureLinesShowing({7, 9}, 400), (LineRange{7, 9}));
  for (int line = 0; line < 540; ++line) {
    const int frame_line = FrameLineShownAt(line, 540);
    const LineRange showing = TextureLinesShowing({frame_line, frame_line}, 540);
    EXPECT_TRUE(line >= showing.first && line <= showing.last) << line;
  }

  auto a = std::make_unique<machine::FrameImage>();
  auto b = std::make_unique<machine::FrameImage>();
  EXPECT_EQ(ChangedLines(*a, *b), std::nullopt);
  b->rgba[720 * 4 * 17 + 5] = 1;
  b->rgba[720 * 4 * 250] = 1;
  EXPECT_EQ(ChangedLines(*a, *b), (LineRange{17, 250}));
}

TEST(WindowFrontEnd, AfterTheProgramTheLastPictureStaysUntilAKeyIsPressed) {
  WindowFrontEnd front_end({.scale = 1, .square_pixels = true});
  machine::Machine machine(front_end, {});
  front_end.watch(machine.vga());
  DrawPattern(machine);

  std::atomic<bool> finished = false;
  std::thread typist([&finished] {
    while (!finished) {
      SDL_Event key = KeyDown(SDLK_SPACE, SDL_SCANCODE_SPACE);
      SDL_PushEvent(&key);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  front_end.finish();
  finished = true;
  typist.join();

  ExpectShowsTheAdapter(front_end, machine.vga(), true);
}

TEST(WindowFrontEnd, CtrlF5WritesThePictureShownAsTheNextNumberedPng) {
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) /
                                       ("vel3-screenshots-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "vel3-0001.png") << "taken before";
  const std::filesystem::path previous_folder = std::filesystem::current_path();
  std::filesystem::current_path(folder);

  WindowFrontEnd front_end({.scale = 1, .square_pixels = true, .linger = false});
  machine::Machine machine(front_end, {});
  front_end.watch(machine.vga());
  DrawPattern(machine);
  machine.wait_ms(50);
  SDL_Event key = KeyDown(SDLK_F5, SDL_SCANCODE_F5, KMOD_LCTRL);
  ASSERT_EQ(SDL_PushEvent(&key), 1) << SDL_GetError();
  machine.wait_ms(20);
  std::filesystem::current_path(previous_folder);

  auto frame = std::make_unique<machine::FrameImage>();
  machine.vga().render(*frame);
  const std::vector<std::uint8_t> written = vel3::testing::ReadPngPixels(folder / "vel3-0002.png");
  EXPECT_TRUE(written == std::vector<std::uint8_t>(frame->rgba.begin(), frame->rgba.end()));
  EXPECT_TRUE(machine.keyboard().empty()) << "the key is the window's, not the program's";
  std::filesystem::remove_all(folder);
}

TEST(WindowFrontEnd, AClosedWindowDoesNotWaitAfterTheProgram) {
  WindowFrontEnd front_end({.scale = 1});
  machine::Keyboard keyboard;
  SDL_Event quit = Quit();
  SDL_PushEvent(&quit);
  front_end.wait_for_key(0, keyboard, machine::KeyWait::kTest);
  front_end.finish();
  EXPECT_TRUE(front_end.closed());
}

TEST(WindowGeometry, ThePictureIsScaledByWholeNumbersWhenOneFitsAndCentred) {
  struct Case {
    PixelSize output;
    bool square_pixels;
    PixelRect placement;
  };
  const Case cases[] = {
      {{720, 540}, false, {0, 0, 720, 540}},
      {{800, 600}, false, {40, 30, 720, 540}},
      {{1920, 1080}, false, {240, 0, 1440, 1080}},
      {{1920, 1080}, true, {240, 140, 1440, 800}},
      {{2560, 1440}, true, {200, 120, 2160, 1200}},
      // Smaller than the shape: as large as fits.
      {{640, 480}, false, {0, 0, 640, 480}},
      {{300, 1000}, false, {0, 387, 300, 225}},
      {{1000, 200}, true, {320, 0, 360, 200}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PicturePlacement(c.output, c.square_pixels), c.placement)
        << c.output.width << "x" << c.output.height << (c.square_pixels ? " square" : "");
  }
}

TEST(WindowGeometry, TheWindowOpensAtTheLargestWholeScaleThatFits) {
  EXPECT_EQ(LargestScaleThatFits({1920, 1040}, false), 1);
  EXPECT_EQ(LargestScaleThatFits({3840, 2100}, false), 3);
  EXPECT_EQ(LargestScaleThatFits({3840, 2100}, true), 5);
  EXPECT_EQ(LargestScaleThatFits({640, 360}, true), 1);
  EXPECT_EQ(ScaledPicture(2, false), (PixelSize{1440, 1080}));
}

}  // namespace
}  // namespace vel3::frontends
