"""The page on a phone and with a mouse, in headless Chromium's mobile
emulation (a phone's device metrics at device pixel ratio 3, its touch
screen): the picture is the largest 4:3 rectangle of the visual viewport,
fully visible, upright, sideways, turned from one to the other and with the
browser's bars showing, and the page never grows wider than the phone; the road of a reading from the title
to the farewell by touch alone (taps, swipes, the touch bar's keys) and by
mouse alone (clicks, the wheel, a right click, Back), each screen recognised
as the native reader shows it after the same keys; the first hint of the
keys, the end of the reading in the page's words, and the tab's title.
Screenshots of the phone both ways up go to $VEL3_WEB_SCREENSHOTS when it is
set."""

import json
import os
import shutil
import tempfile
import unittest

import browser

UPRIGHT = (390, 844)
SIDEWAYS = (844, 390)

# The road of a reading, the keys that bring the native reader to each screen.
ROAD = {
    "title": "",
    "menu": "Enter",
    "section": "Enter Down Enter",
    "viewer": "Enter Down Enter Down Enter",
    "viewerPageDown": "Enter Down Enter Down Enter PgDn",
    "sectionAgain": "Enter Down Enter Down Enter PgDn Esc",
    "menuAgain": "Enter Down Enter Down Enter PgDn Esc Esc",
    "farewell": "Enter Down Enter Down Enter PgDn Esc Esc Esc",
}

# The page as a phone shows it: the canvas, the visual viewport, how wide the
# page has grown, the touch bar and the other panels (CSS pixels).
PAGE_PLACES = """
const box = (element) => {
  if (element === null || element.hidden) return null;
  const rectangle = element.getBoundingClientRect();
  return { x: rectangle.left, y: rectangle.top, width: rectangle.width, height: rectangle.height };
};
const keys = Array.from(document.querySelectorAll("#touch-bar .touch-key"))
  .map((key) => ({ name: key.getAttribute("aria-label"), ...box(key) }));
return {
  canvas: box(document.getElementById("screen")),
  store: { width: document.getElementById("screen").width, height: document.getElementById("screen").height },
  ratio: window.devicePixelRatio,
  viewport: { x: visualViewport.offsetLeft, y: visualViewport.offsetTop,
              width: visualViewport.width, height: visualViewport.height },
  pageWidth: document.documentElement.scrollWidth,
  bar: box(document.getElementById("touch-bar")),
  keys,
  hint: box(document.getElementById("key-hint")),
  end: box(document.getElementById("reading-end")),
  endWords: document.getElementById("reading-end").textContent,
  status: document.getElementById("status").textContent,
  title: document.title,
};
"""


def centre(rectangle):
    return rectangle["x"] + rectangle["width"] / 2, rectangle["y"] + rectangle["height"] / 2


def overlaps(first, second):
    return (
        first["x"] < second["x"] + second["width"]
        and second["x"] < first["x"] + first["width"]
        and first["y"] < second["y"] + second["height"]
        and second["y"] < first["y"] + first["height"]
    )


class PhoneAndMouse(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="vel3-phone-")
        cls.screens = browser.ScreenMatcher(
            {name: browser.native_screen(keys, cls.scratch) for name, keys in ROAD.items()},
            cls.scratch,
        )
        cls.shots = os.environ.get("VEL3_WEB_SCREENSHOTS")
        if cls.shots:
            os.makedirs(cls.shots, exist_ok=True)
        cls.server = browser.SiteServer(browser.required_environment("VEL3_SITE"))
        cls.driver = browser.launch_browser(*UPRIGHT)

    @classmethod
    def tearDownClass(cls):
        browser.close_browser(cls.driver, cls.server)
        if cls.screens.failed:
            print(f"the pictures of the screens are in {cls.scratch}")
        else:
            shutil.rmtree(cls.scratch, ignore_errors=True)

    def setUp(self):
        browser.start_afresh(self.driver, self.server.url)

    def open_page(self, phone=None):
        """Opens the page on a phone of `phone` (CSS pixels) held as its sides
        say, or in a desktop window of 1366x768 with a mouse."""
        self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
        if phone:
            browser.emulate_phone(self.driver, *phone)
        else:
            self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})
            browser.set_viewport(self.driver, 1366, 768)
        self.driver.get(self.server.url)
        browser.wait_until(self.driver, "return window.vel3 !== undefined")
        self.screens.install(self.driver)

    def places(self):
        self.driver.execute_async_script("requestAnimationFrame(() => arguments[0]())")
        return self.driver.execute_script(PAGE_PLACES)

    def screenshot(self, name):
        if self.shots:
            self.driver.save_screenshot(os.path.join(self.shots, name + ".png"))

    def assert_largest_four_by_three_in_view(self, places):
        viewport = places["viewport"]
        ratio = places["ratio"]
        room = {key: value * ratio for key, value in viewport.items()}
        width = min(room["width"], room["height"] * 4 // 3)
        height = min(room["height"], width * 3 // 4)
        canvas = {key: value * ratio for key, value in places["canvas"].items()}
        described = json.dumps(places)
        self.assertLessEqual(abs(canvas["width"] - width), 1, described)
        self.assertLessEqual(abs(canvas["height"] - height), 1, described)
        self.assertGreaterEqual(canvas["x"], room["x"] - 0.5, described)
        self.assertGreaterEqual(canvas["y"], room["y"] - 0.5, described)
        self.assertLessEqual(canvas["x"] + canvas["width"], room["x"] + room["width"] + 0.5, described)
        self.assertLessEqual(canvas["y"] + canvas["height"], room["y"] + room["height"] + 0.5, described)
        self.assertLessEqual(abs(places["store"]["width"] - canvas["width"]), 1, described)
        self.assertLessEqual(abs(places["store"]["height"] - canvas["height"]), 1, described)
        self.assertLessEqual(places["pageWidth"], viewport["width"], described)

    def assert_touch_bar_beside_the_picture(self, places):
        described = json.dumps(places)
        self.assertIsNotNone(places["bar"], described)
        names = [key["name"] for key in places["keys"]]
        for name in ["Escape", "Enter", "Up", "Down", "Page Up", "Page Down", "Home", "End", "F1, help"]:
            self.assertIn(name, names)
        for key in places["keys"]:
            self.assertGreaterEqual(min(key["width"], key["height"]), 44, f"{key['name']}: {described}")
            self.assertFalse(overlaps(key, places["canvas"]), f"{key['name']} on the picture: {described}")

    def test_the_picture_fills_the_phone_either_way_up_and_when_turned(self):
        for name, phone, turned in [("upright", UPRIGHT, SIDEWAYS), ("sideways", SIDEWAYS, UPRIGHT)]:
            with self.subTest(held=name):
                self.open_page(phone)
                self.screens.wait_for(self.driver, "title")
                places = self.places()
                self.assert_largest_four_by_three_in_view(places)
                self.assert_touch_bar_beside_the_picture(places)
                self.screenshot(f"phone-{name}")
                # Turned, with the browser's bars taking 56 pixels of the
                # height, and turned back.
                width, height = turned
                for size in [turned, (width, height - 56), phone]:
                    browser.emulate_phone(self.driver, *size)
                    places = self.places()
                    self.assert_largest_four_by_three_in_view(places)
                    self.assert_touch_bar_beside_the_picture(places)

    def test_the_touch_bar_hides_and_the_picture_stays_the_largest(self):
        self.open_page(SIDEWAYS)
        browser.tap(self.driver, *centre(self.element_box(".touch-bar-hide")))
        places = self.places()
        self.assertIsNone(places["bar"])
        self.assert_largest_four_by_three_in_view(places)
        browser.tap(self.driver, *centre(self.element_box("#touch-bar-show")))
        self.assertIsNotNone(self.places()["bar"])

    def element_box(self, selector):
        return self.driver.execute_script(
            "const box = document.querySelector(arguments[0]).getBoundingClientRect();"
            "return { x: box.left, y: box.top, width: box.width, height: box.height };",
            selector,
        )

    def tap_key(self, name):
        key = next(key for key in self.places()["keys"] if key["name"] == name)
        browser.tap(self.driver, *centre(key))

    def test_a_reading_by_touch_alone(self):
        self.open_page(UPRIGHT)
        self.screens.wait_for(self.driver, "title")
        places = self.places()
        self.assertIsNotNone(places["hint"])
        self.assertEqual(places["title"], "Velmora 3")
        picture = places["canvas"]
        x, y = centre(picture)
        short, long = -picture["height"] / 4, -picture["height"] * 0.7
        browser.tap(self.driver, x, y)
        self.screens.wait_for(self.driver, "menu")
        self.assertIsNone(self.places()["hint"], "the hint stays after the first key")
        browser.swipe(self.driver, x, y + 40, short)
        browser.tap(self.driver, x, y)
        self.screens.wait_for(self.driver, "section")
        browser.swipe(self.driver, x, y + 40, short)
        browser.tap(self.driver, x, y)
        self.screens.wait_for(self.driver, "viewer")
        # A tap in the viewer leaves nothing; a long swipe is Page Down.
        browser.tap(self.driver, x, y)
        browser.swipe(self.driver, x, picture["y"] + picture["height"] - 4, long)
        self.screens.wait_for(self.driver, "viewerPageDown")
        self.screenshot("phone-upright-viewer")
        browser.emulate_phone(self.driver, *SIDEWAYS)
        self.screenshot("phone-sideways-viewer")
        browser.emulate_phone(self.driver, *UPRIGHT)
        self.tap_key("Escape")
        self.screens.wait_for(self.driver, "sectionAgain")
        self.tap_key("Escape")
        self.screens.wait_for(self.driver, "menuAgain")
        self.tap_key("Escape")
        self.assert_ended_in_the_pages_words("phone-upright-farewell")

    def assert_ended_in_the_pages_words(self, screenshot):
        browser.wait_until(self.driver, "return window.vel3.exitCode !== null")
        self.assertEqual(self.driver.execute_script("return window.vel3.exitCode"), 0)
        self.screens.wait_for(self.driver, "farewell")
        places = self.places()
        described = json.dumps(places)
        self.assertIsNotNone(places["end"], described)
        self.assertEqual(places["endWords"], "The magazine has ended.Read again")
        self.assertFalse(overlaps(places["end"], places["canvas"]), described)
        self.assertIsNone(places["bar"], described)
        self.assertEqual(places["status"], "")
        self.screenshot(screenshot)

    def test_a_reading_by_mouse_alone(self):
        self.open_page()
        self.screens.wait_for(self.driver, "title")
        self.assertIsNotNone(self.places()["hint"])
        x, y = centre(self.places()["canvas"])
        browser.mouse_click(self.driver, x, y)
        self.screens.wait_for(self.driver, "menu")
        self.assertIsNone(self.places()["hint"], "the hint stays after the first key")
        browser.mouse_wheel(self.driver, x, y, 100)
        browser.mouse_click(self.driver, x, y)
        self.screens.wait_for(self.driver, "section")
        browser.mouse_wheel(self.driver, x, y, 100)
        browser.mouse_click(self.driver, x, y)
        self.screens.wait_for(self.driver, "viewer")
        # Over the viewer the wheel pages.
        browser.mouse_wheel(self.driver, x, y, 100)
        self.screens.wait_for(self.driver, "viewerPageDown")
        browser.mouse_click(self.driver, x, y, button="right")
        self.screens.wait_for(self.driver, "sectionAgain")
        self.driver.back()
        self.screens.wait_for(self.driver, "menuAgain")
        browser.mouse_click(self.driver, x, y, button="right")
        self.assert_ended_in_the_pages_words("desktop-farewell")

    def test_read_again_starts_from_the_title(self):
        self.open_page(SIDEWAYS)
        self.screens.wait_for(self.driver, "title")
        browser.press(self.driver, "Control+c", pause_s=0)
        browser.wait_until(self.driver, "return window.vel3.exitCode !== null")
        places = self.places()
        self.assertIsNotNone(places["end"], json.dumps(places))
        self.assertFalse(overlaps(places["end"], places["canvas"]), json.dumps(places))
        self.assert_largest_four_by_three_in_view(places)
        self.screenshot("phone-sideways-ended")
        self.driver.find_element("css selector", "#reading-end button").click()
        browser.wait_until(self.driver, "return window.vel3 !== undefined && window.vel3.exitCode === null")
        self.screens.install(self.driver)
        self.screens.wait_for(self.driver, "title")


if __name__ == "__main__":
    unittest.main()
