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
#include "frontends/window/window_title.h"
#include "machine/keyboard.h"
#include "machine/machine.h"
#include "machine/vga.h"
#include "picture/pixel_printing.h"
#include "picture/sharp_scaling.h"
#include "picture/stripes.h"
#include "screen_pattern.h"
#include "support/png_pixels.h"

namespace vel3::frontends {
namespace {

// Before SDL starts: a window in memory, drawn by SDL's own software
// renderer, whose pixels can be read back.
const bool kOffscreen = [] {
  // The overwrite argument of 1 replaces a driver already named in the environment, so the tests
  // do not open windows on a real desktop. Both variables have to be set before SDL's video
  // starts, hence an initialiser at namespace scope instead of a step in a test.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  return true;
}();

// Colour text memory: two bytes a cell, the character and then its attribute, so a row of 80 cells
// takes 160 bytes.
constexpr std::uint32_t kTextMemory = 0xB8000;

// The event starts zeroed, so fields not set here, such as the repeat flag and the window's ID,
// stay 0. A key that prints needs a Text event after this one, as SDL reports the key and its
// character separately.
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
  // Copies at most one byte less than the array holds; with the zeroed event, that leaves the text
  // terminated. Longer text would be cut, possibly inside a UTF-8 sequence.
  std::strncpy(event.text.text, text, sizeof event.text.text - 1);
  return event;
}

SDL_Event Quit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  return event;
}

// Reaches the renderer through the window's ID. The size must be the renderer's whole output: the
// null rectangle reads all of it into a buffer with room for exactly size.height rows of
// size.width pixels. A failed read is recorded with EXPECT, since ASSERT cannot be used in a
// function that returns a value; the pixels are then still zero.
std::vector<std::uint8_t> ReadBack(const WindowFrontEnd& front_end, picture::PixelSize size) {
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
  // Bit 0x20 in the start line is what hides the cursor on this hardware; 0x06 and 0x07 are the
  // ordinary first and last lines.
  machine.bios_set_cursor_shape(0x26, 0x07);
}

TEST(WindowInput, KeyEventsBecomeTheKeystrokesOfAPcKeyboard) {
  // One row of the table: the events are pushed in order and polled for together, then the
  // keystrokes and the calls of the break hook are compared.
  struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    // Scan code first, then character: Enter is {0x1C, 0x0D}.
    std::vector<machine::KeyStroke> keys;
    int breaks = 0;
  };
  // Shared by the arrow key and by keypad 8 without Num Lock, which must be indistinguishable to
  // the program. The character 0 marks a key that has none.
  const machine::KeyStroke kUp{0x48, 0};
  // Where a key-down and a text event come together, one keystroke is expected, not two: "a" gives
  // just {0x1E, 'a'}. Text alone is enough too, as for the semicolon, whose scan code 0x27 must
  // then be found from the character. The two UTF-8 bytes of e acute become the single CP437 code
  // 0x82, with scan code 0. Closing the window stands last because it changes the front end for
  // good.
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
  // One front end and one keyboard serve all the cases, so each case has to leave the queue empty
  // for the next.
  WindowFrontEnd front_end({.scale = 1, .square_pixels = true, .linger = false});
  machine::Keyboard keyboard;
  int breaks = 0;
  keyboard.set_break_hook([&breaks] { ++breaks; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    breaks = 0;
    // Taken by value because SDL_PushEvent wants a pointer to a non-const event and the table is
    // const.
    for (SDL_Event event : c.events)
      ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    // A kTest wait returns the number it was given, 1000, whether or not the events brought a key.
    EXPECT_EQ(front_end.wait_for_key(1000, keyboard, machine::KeyWait::kTest), 1000);
    std::vector<machine::KeyStroke> keys;
    // Pops until the keyboard gives an empty optional, which also keeps leftovers out of the next
    // case.
    while (const std::optional<machine::KeyStroke> key = keyboard.pop())
      keys.push_back(*key);
    // Stops the test on a mismatch, as the loop below indexes both lists with the same i. For the
    // euro sign both are empty and the loop does not run.
    ASSERT_EQ(keys.size(), c.keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
      EXPECT_EQ(keys[i].scan_code, c.keys[i].scan_code) << i;
      EXPECT_EQ(keys[i].character, c.keys[i].character) << i;
    }
    EXPECT_EQ(breaks, c.breaks);
  }
  // True because of the table's last row, the quit event.
  EXPECT_TRUE(front_end.closed());
}

// The window, at scale 1, shows the adapter's picture as it is now, scaled
// sharply to the picture's shape (exactly so, as SDL's software renderer
// shows the picture scaled in software).
void ExpectShowsTheAdapter(const WindowFrontEnd& front_end, const machine::Vga& vga,
                           bool square_pixels) {
  // Kept on the heap: the pixels alone take 720 * 400 * 4 = 1,152,000 bytes, a lot for a stack.
  auto frame = std::make_unique<machine::FrameImage>();
  vga.render(*frame);
  const picture::PixelSize size = PictureShape(square_pixels);
  const picture::Picture expected =
      picture::ScaleSharply({frame->rgba.data(), {720, 400}, 4}, size);
  const std::vector<std::uint8_t> shown = ReadBack(front_end, size);
  const std::size_t line_bytes = static_cast<std::size_t>(size.width) * 4;
  // Compared a line at a time, so that a failure names the window lines that differ. At scale 1
  // the 4:3 shape has 540 lines, made from the adapter's 400.
  for (int y = 0; y < size.height; ++y) {
    EXPECT_EQ(std::memcmp(shown.data() + y * line_bytes, expected.pixels.data() + y * line_bytes,
                          line_bytes),
              0)
        << "window line " << y;
  }
}

TEST(WindowFrontEnd, ShowsTheAdaptersFramesWithSquarePixelsOrInTheMonitorsShape) {
  for (const bool square_pixels : {true, false}) {
    SCOPED_TRACE(square_pixels ? "square pixels" : "4:3");
    WindowFrontEnd front_end({.scale = 1, .square_pixels = square_pixels, .linger = false});
    machine::Machine machine(front_end, {});
    // The front end has to exist before the machine that is built on it, and is told here which
    // adapter to watch before anything is drawn.
    front_end.watch(machine.vga());
    DrawPattern(machine);
    // Writing to text memory alone shows nothing yet; letting machine time pass brings a frame to
    // the window.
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

// The span runs from the first changed line to the last, both included, with unchanged lines
// between them counted in. Equal frames give no span at all.
TEST(WindowPicture, FindsTheLinesThatChanged) {
  auto a = std::make_unique<machine::FrameImage>();
  auto b = std::make_unique<machine::FrameImage>();
  EXPECT_EQ(ChangedLines(*a, *b), std::nullopt);
  b->rgba[720 * 4 * 17 + 5] = 1;
  b->rgba[720 * 4 * 250] = 1;
  EXPECT_EQ(ChangedLines(*a, *b), (picture::LineSpan{17, 250}));
  // Offset 2879 is the last byte of a line and 399 the last line, so this is the final byte of the
  // frame.
  b->rgba[720 * 4 * 399 + 2879] = 1;
  EXPECT_EQ(ChangedLines(*a, *b), (picture::LineSpan{17, 399}));
}

// A frame given to the window as the machine presents it.
class StillFrame final : public machine::PresentedFrame {
 public:
  // Copies the pixels, so the frame does not depend on the caller's vector, which is often a
  // temporary. The vector must hold no more than one 720x400 RGBA frame, since std::copy does not
  // check the room in the image.
  explicit StillFrame(const std::vector<std::uint8_t>& rgba)
      : image_(std::make_unique<machine::FrameImage>()) {
    std::copy(rgba.begin(), rgba.end(), image_->rgba.begin());
  }
  std::uint64_t number() const override { return 0; }
  machine::MachineTime time() const override { return 0; }
  // Reported as changed each time, because number() and time() are 0 for every StillFrame and
  // cannot tell one from the next.
  bool changed() const override { return true; }
  const machine::FrameImage& image() const override { return *image_; }
  machine::FrameScan scan() const override { return {}; }
  machine::TextCellView text_cells() const override { return {}; }
  // Hands over the pixels as the one source of the picture; the text cells and the scan of a still
  // frame are left at their defaults.
  void feed_picture_sources(const machine::PictureSourceSink& sink) const override {
    sink(image().rgba);
  }

 private:
  std::unique_ptr<machine::FrameImage> image_;
};

// The window's output holds the picture in the largest rectangle of its shape,
// centred, with black around it; in it, every line and column of a striped
// frame is there, each as tall and wide as the others to within one pixel.
void ExpectFillsTheOutputSharply(WindowFrontEnd& front_end, bool square_pixels) {
  // The output size is asked of the renderer, not passed in, because in fullscreen it is no longer
  // the size the test gave the window. The assertions in this helper leave the helper alone; the
  // calling test goes on.
  SDL_Renderer* renderer = SDL_GetRenderer(SDL_GetWindowFromID(front_end.window_id()));
  picture::PixelSize output;
  ASSERT_EQ(SDL_GetRendererOutputSize(renderer, &output.width, &output.height), 0);
  SCOPED_TRACE(::testing::PrintToString(output));
  // For a 1366x768 output and the 4:3 shape this is 1024x768 at x = 171, with bars left and right.
  const picture::PixelRect place = picture::LargestFit(output, PictureShape(square_pixels));
  // Lines test the scaling down the picture and columns the scaling across it; neither shows a
  // fault in the other direction.
  for (const picture::testing::Stripes stripes :
       {picture::testing::Stripes::kLines, picture::testing::Stripes::kColumns}) {
    const bool lines = stripes == picture::testing::Stripes::kLines;
    SCOPED_TRACE(lines ? "lines" : "columns");
    front_end.present(StillFrame(picture::testing::StripedPicture({720, 400}, stripes)));
    const std::vector<std::uint8_t> shown = ReadBack(front_end, output);
    const picture::testing::StripeWidths measured =
        picture::testing::MeasureStripes(shown.data(), output.width * 4, place, stripes);
    // One stripe for each of the frame's 400 lines or 720 columns: a lost one would lower the
    // count. Stopping here also means that the two iterators below point at real elements.
    ASSERT_EQ(measured.widths.size(), lines ? 400u : 720u);
    const auto [narrowest, widest] =
        std::minmax_element(measured.widths.begin(), measured.widths.end());
    // Where 400 lines fill 1080, each gets 2.7 on average, so some are 2 high and others 3, a
    // difference of 1. A difference of 2 would be visibly uneven.
    EXPECT_LE(*widest - *narrowest, 1) << "from " << *narrowest << " to " << *widest;

    // Black around it: the picture starts and ends where it should.
    int outside = 0;
    for (int y = 0; y < output.height; ++y) {
      for (int x = 0; x < output.width; ++x) {
        const bool inside =
            x >= place.x && x < place.x + place.width && y >= place.y && y < place.y + place.height;
        const std::uint8_t* pixel =
            shown.data() + (static_cast<std::size_t>(y) * output.width + x) * 4;
        // Lit when any of red, green and blue is not zero; alpha is left out, as black pixels may
        // well be opaque. Counting first gives one failure for the whole output instead of one a
        // pixel.
        if (!inside && (pixel[0] | pixel[1] | pixel[2]) != 0)
          ++outside;
      }
    }
    EXPECT_EQ(outside, 0) << "pixels lit outside " << ::testing::PrintToString(place);
    // Black surroundings alone would also pass for a picture that starts too far in. The white
    // corner pixel pins its top left to the expected place.
    const std::uint8_t* first =
        shown.data() + (static_cast<std::size_t>(place.y) * output.width + place.x) * 4;
    EXPECT_EQ(first[0], 0xFF) << "the picture's first pixel, white";
  }
}

TEST(WindowFrontEnd, ThePictureFillsTheWindowSharplyAtAnySizeWindowedAndFullscreen) {
  struct Scaling {
    const char* name;
    PictureScaling scaling;
  };
  // Both ways of scaling are asked for explicitly and run on the same software renderer, so both
  // have to meet the same checks.
  const Scaling scalings[] = {{"scaled in software", PictureScaling::kInSoftware},
                              {"scaled by the renderer", PictureScaling::kWithRenderTargets}};
  for (const Scaling& scaling : scalings) {
    SCOPED_TRACE(scaling.name);
    for (const bool square_pixels : {false, true}) {
      SCOPED_TRACE(square_pixels ? "square pixels" : "4:3");
      WindowFrontEnd front_end({.scale = 1,
                                .square_pixels = square_pixels,
                                .linger = false,
                                .scaling = scaling.scaling});
      SDL_Window* window = SDL_GetWindowFromID(front_end.window_id());
      machine::Keyboard keyboard;
      // The sizes put the bars in different places: for 4:3, 800x600 has none, 1366x768 has them
      // at the sides, and the upright 1000x1400 has them above and below, with a 1000x750 picture
      // between.
      for (const picture::PixelSize size :
           {picture::PixelSize{800, 600}, picture::PixelSize{1366, 768},
            picture::PixelSize{1920, 1080}, picture::PixelSize{3840, 2160},
            picture::PixelSize{1000, 1400}}) {
        SDL_SetWindowSize(window, size.width, size.height);
        // SDL reports the new size through its event queue; this poll lets the front end take it
        // in before the stripes are presented.
        front_end.wait_for_key(0, keyboard, machine::KeyWait::kTest);
        ExpectFillsTheOutputSharply(front_end, square_pixels);
      }
      SDL_Event f11 = KeyDown(SDLK_F11, SDL_SCANCODE_F11);
      ASSERT_EQ(SDL_PushEvent(&f11), 1) << SDL_GetError();
      front_end.wait_for_key(0, keyboard, machine::KeyWait::kTest);
      // SDL_WINDOW_FULLSCREEN_DESKTOP is made of two bits, one of them the plain fullscreen flag,
      // so a nonzero result means fullscreen of either kind. The next round starts windowed again
      // because it makes a new front end.
      ASSERT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
      SCOPED_TRACE("fullscreen");
      ExpectFillsTheOutputSharply(front_end, square_pixels);
    }
  }
}

// SDL's software renderer keeps its output between presentations, so a frame
// that changes some lines is drawn into the window only there: what the window
// shows is then exactly what drawing it whole shows.
TEST(WindowFrontEnd, AFrameDrawnWhereItChangedShowsWhatDrawingItWholeShows) {
  struct Case {
    const char* name;
    // First and last line, both included: {384, 399} is the 16 lines of one text row.
    picture::LineSpan lines;
  };
  const Case cases[] = {
      {"the first line", {0, 0}},
      {"lines in the middle", {100, 131}},
      {"the last text row", {384, 399}},
      {"every line", {0, 399}},
  };
  WindowFrontEnd front_end({.scale = 1, .linger = false});
  SDL_Window* window = SDL_GetWindowFromID(front_end.window_id());
  machine::Keyboard keyboard;
  // A row of this picture changes from column to column while a row of the other has one colour
  // throughout, so swapping any row between them alters pixels.
  const std::vector<std::uint8_t> columns =
      picture::testing::StripedPicture({720, 400}, picture::testing::Stripes::kColumns);
  const std::vector<std::uint8_t> lines =
      picture::testing::StripedPicture({720, 400}, picture::testing::Stripes::kLines);
  constexpr std::size_t kLineBytes = 720 * 4;
  // Filtered to a size that is no whole multiple, and a whole multiple.
  for (const picture::PixelSize size :
       {picture::PixelSize{1000, 700}, picture::PixelSize{1440, 1080}}) {
    SCOPED_TRACE(::testing::PrintToString(size));
    SDL_SetWindowSize(window, size.width, size.height);
    front_end.wait_for_key(0, keyboard, machine::KeyWait::kTest);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      // Puts the window back to the plain columns, since the case before left its own lines in it.
      front_end.present(StillFrame(columns));
      const std::vector<std::uint8_t> before = ReadBack(front_end, size);
      std::vector<std::uint8_t> changed = columns;
      // The end is last + 1 because the span includes its last line. For {100, 131} that copies 32
      // lines, bytes 288,000 up to but not including 380,160.
      std::copy(lines.begin() + c.lines.first * kLineBytes,
                lines.begin() + (c.lines.last + 1) * kLineBytes,
                changed.begin() + c.lines.first * kLineBytes);
      front_end.present(StillFrame(changed));
      const std::vector<std::uint8_t> drawn_where_changed = ReadBack(front_end, size);
      // Without this check the test would also pass if the second frame were never drawn, for then
      // the two later pictures would be equal as well.
      EXPECT_FALSE(drawn_where_changed == before) << "the changed frame is shown";

      // An exposed event tells a program that its window's content has to be drawn again. It makes
      // the front end draw the whole window from the frame it already has, giving the reference
      // for the partial drawing. The window's ID is filled in so that the event belongs to this
      // window.
      SDL_Event exposed{};
      exposed.type = SDL_WINDOWEVENT;
      exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
      exposed.window.windowID = front_end.window_id();
      ASSERT_EQ(SDL_PushEvent(&exposed), 1) << SDL_GetError();
      front_end.wait_for_key(0, keyboard, machine::KeyWait::kTest);
      EXPECT_TRUE(ReadBack(front_end, size) == drawn_where_changed);
    }
  }
}

TEST(WindowFrontEnd, AProgramWaitingForAKeyShowsThePictureAsItLeftIt) {
  WindowFrontEnd front_end({.scale = 1, .square_pixels = true, .linger = false});
  machine::Machine machine(front_end, {});
  front_end.watch(machine.vga());
  // Written with no frame in between, as a program draws a screen and then
  // reads a key: only the wait can show it.
  DrawPattern(machine);
  // Both events are queued before the wait because the wait below blocks and no other thread would
  // press a key. SDL copies an event when it is pushed, so the variable can be used again for the
  // text.
  SDL_Event key = KeyDown(SDLK_SPACE, SDL_SCANCODE_SPACE);
  ASSERT_EQ(SDL_PushEvent(&key), 1) << SDL_GetError();
  key = Text(" ");
  ASSERT_EQ(SDL_PushEvent(&key), 1) << SDL_GetError();
  front_end.wait_for_key(0, machine.keyboard(), machine::KeyWait::kBlocking);
  ExpectShowsTheAdapter(front_end, machine.vga(), true);
}

TEST(WindowFrontEnd, AScaleThatDoesNotFitTheScreenIsBroughtDownWithAWarning) {
  // SDL's offscreen screen is 1024x768: room for the 4:3 picture once, and
  // for the square one once too.
  struct Case {
    const char* name;
    int scale;
    bool square_pixels;
    PictureFit fit;
    picture::PixelSize window;
    const char* warning;
  };
  // A scale of 0 asks for none in particular and lets the fit decide: 1024x768 when any size will
  // do, 720x540 when it must be a whole multiple, as twice that is 1440x1080. Scale 1 is kept
  // although a larger picture would fit. Scale 3 would need 2160x1620, and scale 2 with square
  // pixels 1440x800, so both come down to 1.
  const Case cases[] = {
      {"the largest that fits", 0, false, PictureFit::kLargest, {1024, 768}, ""},
      {"the largest whole scale that fits", 0, false, PictureFit::kWholeScale, {720, 540}, ""},
      {"scale 1", 1, false, PictureFit::kLargest, {720, 540}, ""},
      {"scale 3",
       3,
       false,
       PictureFit::kLargest,
       {720, 540},
       "vel3: the window does not fit the screen at scale 3; it opens at scale 1\n"},
      {"scale 2, square pixels",
       2,
       true,
       PictureFit::kLargest,
       {720, 400},
       "vel3: the window does not fit the screen at scale 2; it opens at scale 1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::testing::internal::CaptureStderr();
    // Built while stderr is captured, because the warning is written during construction. The text
    // is compared whole, so a change of wording has to be made in the table too.
    WindowFrontEnd front_end(
        {.scale = c.scale, .square_pixels = c.square_pixels, .fit = c.fit, .linger = false});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.warning);
    picture::PixelSize size;
    SDL_GetWindowSize(SDL_GetWindowFromID(front_end.window_id()), &size.width, &size.height);
    EXPECT_EQ(size, c.window);
  }
}

TEST(WindowFrontEnd, AfterTheProgramTheLastPictureStaysUntilAKeyIsPressed) {
  // The linger option is left at its default here, unlike in most of the tests above, since the
  // wait it controls is what is being tested.
  WindowFrontEnd front_end({.scale = 1, .square_pixels = true});
  machine::Machine machine(front_end, {});
  front_end.watch(machine.vga());
  DrawPattern(machine);

  std::atomic<bool> finished = false;
  // finish() holds up this thread until a key comes, so the key has to come from another. It is
  // pressed again every 20 ms, which frees the test from knowing when finish() begins to listen.
  std::thread typist([&finished] {
    while (!finished) {
      SDL_Event key = KeyDown(SDLK_SPACE, SDL_SCANCODE_SPACE);
      SDL_PushEvent(&key);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  front_end.finish();
  // Set before the join: the typist's loop ends on this flag alone, and joining first would wait
  // forever.
  finished = true;
  typist.join();

  // No machine time passed after the drawing, so finish() itself must have brought the last state
  // of the adapter to the window.
  ExpectShowsTheAdapter(front_end, machine.vga(), true);
}

TEST(WindowFrontEnd, CtrlF5WritesThePictureShownAsTheNextNumberedPng) {
  // The process ID in the name keeps test runs that go on at the same time out of each other's
  // folders. A folder left from an earlier process with the same ID is removed first.
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) /
                                       ("vel3-screenshots-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  // Takes number 1, so the picture must go to vel3-0002.png and leave this file alone.
  std::ofstream(folder / "vel3-0001.png") << "taken before";
  const std::filesystem::path previous_folder = std::filesystem::current_path();
  // The screenshot goes to the current folder, which belongs to the whole process; the front end
  // is therefore given its key while this folder is current.
  std::filesystem::current_path(folder);

  WindowFrontEnd front_end({.scale = 1, .square_pixels = true, .linger = false});
  machine::Machine machine(front_end, {});
  front_end.watch(machine.vga());
  DrawPattern(machine);
  machine.wait_ms(50);
  SDL_Event key = KeyDown(SDLK_F5, SDL_SCANCODE_F5, KMOD_LCTRL);
  ASSERT_EQ(SDL_PushEvent(&key), 1) << SDL_GetError();
  // Machine time has to pass for the front end to see the queued key.
  machine.wait_ms(20);
  // Put back before the checks, so that later tests do not run in a folder that is deleted below.
  std::filesystem::current_path(previous_folder);

  auto frame = std::make_unique<machine::FrameImage>();
  // Rendering again gives the picture that was written: nothing was drawn since, and the cursor is
  // hidden. The file is expected to hold the adapter's own 720x400 pixels, not the window's scaled
  // ones.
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
  // The poll takes in the quit event and marks the window closed. No key is ever pushed in this
  // test, so it would hang in finish() if a closed window still lingered.
  front_end.wait_for_key(0, keyboard, machine::KeyWait::kTest);
  front_end.finish();
  EXPECT_TRUE(front_end.closed());
}

TEST(WindowGeometry, ThePictureFillsTheLargestRectangleOfItsShapeCentred) {
  struct Case {
    picture::PixelSize output;
    bool square_pixels;
    picture::PixelRect placement;
  };
  // The tighter side sets the size and the rest is halved, rounded down. For 1920x1080 with square
  // pixels the width decides: 1920 * 400 / 720 is 1067 lines when rounded, and of the 13 left over
  // 6 go above.
  const Case cases[] = {
      {{800, 600}, false, {0, 0, 800, 600}},       {{1366, 768}, false, {171, 0, 1024, 768}},
      {{1920, 1080}, false, {240, 0, 1440, 1080}}, {{3840, 2160}, false, {480, 0, 2880, 2160}},
      {{1920, 1080}, true, {0, 6, 1920, 1067}},    {{1000, 200}, true, {320, 0, 360, 200}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PicturePlacement(c.output, c.square_pixels, PictureFit::kLargest), c.placement)
        << c.output.width << "x" << c.output.height << (c.square_pixels ? " square" : "");
  }
}

TEST(WindowGeometry, WithWholeNumberScalingThePictureIsScaledByWholeNumbersWhenOneFitsAndCentred) {
  struct Case {
    picture::PixelSize output;
    bool square_pixels;
    picture::PixelRect placement;
  };
  // The largest whole factor that fits both ways is used: 2560x1440 with square pixels allows 3.55
  // across and 3.6 down, so 3, giving 2160x1200 at (200, 120). Below factor 1 the picture shrinks
  // freely: 300 wide makes 225 high, and 775 spare lines put it at y = 387.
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
    EXPECT_EQ(PicturePlacement(c.output, c.square_pixels, PictureFit::kWholeScale), c.placement)
        << c.output.width << "x" << c.output.height << (c.square_pixels ? " square" : "");
  }
}

// The name older window managers show (WM_NAME, Latin-1) beside the UTF-8 one.
TEST(WindowTitle, TheLatin1NameKeepsWhatLatin1HasAndStandsInForTheRest) {
  struct Case {
    const char* utf8;
    const char* latin1;
  };
  const Case cases[] = {
      {"vel3", "vel3"},
      {"vel3 \u2014 issue", "vel3 - issue"},
      {"vel3 \u2013 \u00e9t\u00e9", "vel3 - \xe9t\xe9"},
      {"vel3 \u2014 \u65e5\u672c", "vel3 - ??"},
      {"vel3 \xff", "vel3 ?"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Latin1Of(c.utf8), c.latin1) << c.utf8;
}

// Never past the usable area, frame and all.
void ExpectInsideTheUsableArea(const WindowOpening& opening, picture::PixelRect usable,
                               WindowFrame frame) {
  // The rectangle is the window's inside, so the frame is added around it before comparing.
  // Touching the edge is allowed: an inside at y = 37 with 1042 lines, a 37-line title bar and 1
  // line below ends at exactly 1080.
  const picture::PixelRect inside = opening.inside;
  EXPECT_GE(inside.x - frame.left, usable.x);
  EXPECT_GE(inside.y - frame.top, usable.y);
  EXPECT_LE(inside.x + inside.width + frame.right, usable.x + usable.width);
  EXPECT_LE(inside.y + inside.height + frame.bottom, usable.y + usable.height);
}

TEST(WindowGeometry, TheWindowOpensAsTheLargestPictureThatFitsTheUsableAreaWithItsFrame) {
  struct Case {
    const char* display;
    picture::PixelRect usable;
    bool square_pixels;
    picture::PixelRect inside;
  };
  // The top comes first, 37 lines for the title bar; the other three sides take 1 each. A usable
  // area thus loses 2 in width and 38 in height.
  const WindowFrame kTitleBar{37, 1, 1, 1};
  // The inside is centred in what the frame leaves, and the usable area's own corner is added.
  // Under a top panel of 27 lines, 1364x703 remain: 703 lines make 937 columns, x is 1 + 427 / 2 =
  // 214 and y is 27 + 37 = 64.
  const Case cases[] = {
      // 1918x1042 inside the frame: 1042 lines of 4:3, 1.93 times the picture.
      {"1920x1080, no panel", {0, 0, 1920, 1080}, false, {265, 37, 1389, 1042}},
      {"1920x1080, bottom panel", {0, 0, 1920, 1040}, false, {292, 37, 1336, 1002}},
      {"1920x1080, square pixels", {0, 0, 1920, 1053}, true, {46, 37, 1827, 1015}},
      {"1366x768, top panel", {0, 27, 1366, 741}, false, {214, 64, 937, 703}},
      {"3840x2160, top panel", {0, 32, 3840, 2128}, false, {526, 69, 2787, 2090}},
      {"800x600, bottom panel", {0, 0, 800, 560}, false, {52, 37, 696, 522}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display);
    const WindowOpening opening =
        OpenWindowIn(c.usable, kTitleBar, 0, c.square_pixels, PictureFit::kLargest);
    EXPECT_EQ(opening.inside, c.inside);
    // Scale 0 says that the window was fitted freely and stands at no whole multiple.
    EXPECT_EQ(opening.scale, 0);
    ExpectInsideTheUsableArea(opening, c.usable, kTitleBar);
  }
  // A scale asked for is a whole multiple still.
  const WindowOpening asked =
      OpenWindowIn({0, 0, 1920, 1080}, kTitleBar, 1, false, PictureFit::kLargest);
  // Centred inside the frame: x is 1 + (1918 - 720) / 2 = 600 and y is 37 + (1042 - 540) / 2 =
  // 288.
  EXPECT_EQ(asked.inside, (picture::PixelRect{600, 288, 720, 540}));
  EXPECT_EQ(asked.scale, 1);
}

// With --integer-scale.
TEST(WindowGeometry, TheWholeScaleWindowOpensAtTheLargestWholeScaleThatFitsWithItsFrame) {
  struct Case {
    const char* display;
    picture::PixelRect usable;
    WindowFrame frame;
    // 0 when no scale is asked for.
    int requested_scale;
    bool square_pixels;
    WindowOpening opening;
  };
  const WindowFrame kTitleBar{37, 1, 1, 1};
  // The frame can cost a whole step: 1920x1080 holds scale 2 without one, but with the title bar
  // just 1042 lines remain, fewer than the 1080 needed. On the 3840x2128 area with square pixels
  // 3838x2090 remain, which allows 5.3 across and 5.2 down, so scale 5. The second screen starts
  // at x = 1920, which must be carried into the result: 1920 + 240 = 2160.
  const Case cases[] = {
      {"1366x768, top panel", {0, 27, 1366, 741}, kTitleBar, 0, false, {{323, 145, 720, 540}, 1}},
      {"1366x768, square pixels",
       {0, 27, 1366, 741},
       kTitleBar,
       0,
       true,
       {{323, 215, 720, 400}, 1}},
      // 560 lines above a panel leave 522 inside a window: less than 720x540.
      {"800x600, bottom panel", {0, 0, 800, 560}, kTitleBar, 0, false, {{52, 37, 696, 522}, 0}},
      {"1920x1080, no panel", {0, 0, 1920, 1080}, kTitleBar, 0, false, {{600, 288, 720, 540}, 1}},
      // Without a frame twice the shape fills the screen exactly.
      {"1920x1080, no panel or frame", {0, 0, 1920, 1080}, {}, 0, false, {{240, 0, 1440, 1080}, 2}},
      {"1920x1080, bottom panel",
       {0, 0, 1920, 1040},
       kTitleBar,
       0,
       false,
       {{600, 268, 720, 540}, 1}},
      {"1920x1080, square pixels",
       {0, 0, 1920, 1053},
       kTitleBar,
       0,
       true,
       {{240, 144, 1440, 800}, 2}},
      {"3840x2160, top panel",
       {0, 32, 3840, 2128},
       kTitleBar,
       0,
       false,
       {{840, 304, 2160, 1620}, 3}},
      {"3840x2160, square pixels",
       {0, 32, 3840, 2128},
       kTitleBar,
       0,
       true,
       {{120, 114, 3600, 2000}, 5}},
      // A scale asked for is kept when it fits, and brought down when not.
      {"1920x1080, scale 1 asked", {0, 0, 1920, 1080}, {}, 1, false, {{600, 270, 720, 540}, 1}},
      {"1920x1080, scale 3 asked",
       {0, 0, 1920, 1040},
       kTitleBar,
       3,
       false,
       {{600, 268, 720, 540}, 1}},
      {"3840x2160, scale 2 asked",
       {0, 32, 3840, 2128},
       kTitleBar,
       2,
       false,
       {{1200, 574, 1440, 1080}, 2}},
      // A second screen to the right of the first.
      {"second 1920x1080", {1920, 0, 1920, 1080}, {}, 0, false, {{2160, 0, 1440, 1080}, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display);
    const WindowOpening opening = OpenWindowIn(c.usable, c.frame, c.requested_scale,
                                               c.square_pixels, PictureFit::kWholeScale);
    EXPECT_EQ(opening.scale, c.opening.scale);
    EXPECT_EQ(opening.inside, c.opening.inside);
    ExpectInsideTheUsableArea(opening, c.usable, c.frame);
    const picture::PixelRect inside = opening.inside;
    // Where not even one picture fits, as large a one as does.
    if (c.opening.scale == 0) {
      const picture::PixelSize shape = PictureShape(c.square_pixels);
      // As large as fits means that at least one side uses up all the room within the frame. In
      // the 800x560 area 798x522 remain, and the 696x522 inside takes the full height.
      EXPECT_TRUE(inside.width == c.usable.width - c.frame.left - c.frame.right ||
                  inside.height == c.usable.height - c.frame.top - c.frame.bottom);
      // The tolerance allows for sides rounded to whole pixels, which can move the ratio slightly
      // off the exact shape.
      EXPECT_NEAR(static_cast<double>(inside.width) / inside.height,
                  static_cast<double>(shape.width) / shape.height, 0.01);
    }
  }
}

}  // namespace
}  // namespace vel3::frontends
