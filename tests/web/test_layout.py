"""The page's picture in headless Chromium: at page sizes of a small laptop, a
full HD browser window and a phone, at device pixel ratios 1, 2 and 3, the
canvas fills the largest 4:3 rectangle of the page, centred, with a backing
store of the device pixels it covers, and shows every dot column and scan line
of the adapter's frame; fullscreen toggles from the button, F11 and
Alt+Enter."""

import json
import unittest

import browser

PAGE_SIZES = [(800, 600), (1366, 768), (1920, 970), (390, 844)]
PIXEL_RATIOS = [1, 2, 3]

# Where the canvas is on the page and how big its backing store is, in device
# pixels.
CANVAS_PLACEMENT = """
const canvas = document.getElementById("screen");
const box = canvas.getBoundingClientRect();
const ratio = window.devicePixelRatio;
return {
  x: box.left * ratio,
  y: box.top * ratio,
  width: box.width * ratio,
  height: box.height * ratio,
  storeWidth: canvas.width,
  storeHeight: canvas.height,
  room: { width: window.innerWidth * ratio, height: window.innerHeight * ratio },
};
"""

# The canvas's row through the middle of scan line 200 and its column through
# the middle of dot column 360, each pixel as the sum of its red, green and
# blue.
CENTRE_LINES = """
const canvas = document.getElementById("screen");
const context = canvas.getContext("2d");
const sums = (data) => {
  const values = [];
  for (let i = 0; i < data.length; i += 4) values.push(data[i] + data[i + 1] + data[i + 2]);
  return values;
};
const y = Math.floor((200.5 * canvas.height) / 400);
const x = Math.floor((360.5 * canvas.width) / 720);
return {
  row: sums(context.getImageData(0, y, canvas.width, 1).data),
  column: sums(context.getImageData(x, 0, 1, canvas.height).data),
};
"""

# A frame that is a checkerboard of single dots, in which a lost or doubled
# dot column or scan line shows; the program draws no other frame after it.
DRAW_CHECKERBOARD = """
const rgba = new Uint8Array(720 * 400 * 4);
for (let y = 0; y < 400; ++y) {
  for (let x = 0; x < 720; ++x) {
    const at = (y * 720 + x) * 4;
    rgba.fill((x + y) % 2 === 0 ? 255 : 0, at, at + 3);
    rgba[at + 3] = 255;
  }
}
Module.vel3Page.draw(rgba, 720, 400);
Module.vel3Page.draw = () => {};
"""

NEXT_FRAME = "requestAnimationFrame(() => arguments[0]())"


def largest_four_by_three(room_width, room_height):
    """The largest 4:3 rectangle in the room, centred, all in device pixels."""
    width = min(room_width, room_height * 4 // 3)
    height = min(room_height, width * 3 // 4)
    return {
        "x": (room_width - width) / 2,
        "y": (room_height - height) / 2,
        "width": width,
        "height": height,
    }


def run_lengths(values):
    """The lengths of the runs of light and dark pixels."""
    runs = []
    previous = None
    for value in values:
        is_light = value > 3 * 255 / 2
        if is_light == previous:
            runs[-1] += 1
        else:
            runs.append(1)
        previous = is_light
    return runs


class PictureOnThePage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = browser.SiteServer(browser.required_environment("VEL3_SITE"))
        cls.driver = browser.launch_browser()

    @classmethod
    def tearDownClass(cls):
        browser.close_browser(cls.driver, cls.server)

    def setUp(self):
        browser.start_afresh(self.driver, self.server.url)

    def open_checkerboard_page(self, width, height, ratio=1):
        """Opens the page and puts the checkerboard on its canvas for good."""
        browser.set_viewport(self.driver, width, height, ratio)
        self.driver.get(self.server.url)
        browser.wait_until(self.driver, "return window.vel3 && window.vel3.framesDrawn > 0")
        self.driver.execute_script(DRAW_CHECKERBOARD)

    def assert_fills_the_largest_four_by_three(self, shown, expected):
        message = f"shown {json.dumps(shown)}, expected {json.dumps(expected)}"
        for key in ["x", "y", "width", "height"]:
            self.assertLessEqual(abs(shown[key] - expected[key]), 1, f"{key}: {message}")

    def test_the_canvas_fills_the_largest_four_by_three_rectangle_sharply(self):
        for ratio in PIXEL_RATIOS:
            self.open_checkerboard_page(*PAGE_SIZES[0], ratio)
            for width, height in PAGE_SIZES:
                with self.subTest(page=f"{width}x{height}", device_pixel_ratio=ratio):
                    browser.set_viewport(self.driver, width, height, ratio)
                    self.driver.execute_async_script(NEXT_FRAME)
                    shown = self.driver.execute_script(CANVAS_PLACEMENT)
                    expected = largest_four_by_three(width * ratio, height * ratio)
                    self.assert_fills_the_largest_four_by_three(shown, expected)
                    message = json.dumps(shown)
                    self.assertLessEqual(abs(shown["storeWidth"] - shown["width"]), 1, message)
                    self.assertLessEqual(abs(shown["storeHeight"] - shown["height"]), 1, message)
                    self.assert_every_dot_shown(shown, self.driver.execute_script(CENTRE_LINES))

    def assert_every_dot_shown(self, shown, lines):
        if shown["storeWidth"] >= 720 and shown["storeHeight"] >= 400:
            # Every dot column and scan line is a run of its own, and all runs
            # but the cut ones at the edges are the same length within a pixel.
            for name, line, dots in [("row", lines["row"], 720), ("column", lines["column"], 400)]:
                runs = run_lengths(line)
                described = f"{name} runs: {' '.join(map(str, runs))}"
                self.assertEqual(len(runs), dots, described)
                inner = runs[1:-1]
                self.assertLessEqual(max(inner) - min(inner), 1, described)
        else:
            # Smaller than the frame: neighbouring dots are averaged, so none
            # is dropped and the checkerboard turns grey.
            for value in lines["row"][2:-2] + lines["column"][2:-2]:
                self.assertTrue(3 * 32 < value < 3 * 224, f"a pure dot {value} left")

    def test_fullscreen_toggles_from_the_button_f11_and_alt_enter(self):
        self.open_checkerboard_page(*PAGE_SIZES[1])
        is_fullscreen = "document.fullscreenElement !== null"

        def wait_fullscreen(wanted):
            browser.wait_until(self.driver, f"return ({is_fullscreen}) === {str(wanted).lower()}")

        self.assertFalse(self.driver.execute_script(f"return {is_fullscreen}"))
        self.driver.find_element("id", "fullscreen").click()
        wait_fullscreen(True)
        browser.press(self.driver, "F11", pause_s=0)
        wait_fullscreen(False)
        browser.press(self.driver, "Alt+Enter", pause_s=0)
        wait_fullscreen(True)
        shown = self.driver.execute_script(CANVAS_PLACEMENT)
        room = shown["room"]
        self.assert_fills_the_largest_four_by_three(
            shown, largest_four_by_three(room["width"], room["height"])
        )
        browser.press(self.driver, "Alt+Enter", pause_s=0)
        wait_fullscreen(False)


if __name__ == "__main__":
    unittest.main()
