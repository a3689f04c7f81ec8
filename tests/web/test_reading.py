"""Reads the web build of the magazine in headless Chromium as a person would:
the title with its scroller, a section, an entry in the viewer, and the way
out to the farewell picture, each screen recognised on the page by comparing
it with the picture the native reader shows at the same point (headless, same
keys). Also measures what a reader waits for and pays: load-to-title time,
download size and the CPU of an idle menu, written to
$VEL3_WEB_MEASUREMENTS when it is set."""

import gzip
import json
import os
import shutil
import tempfile
import time
import unittest

import browser

IDLE_MEASURE_S = 10

# Records every keydown the page sees, and whether the reader kept it from
# the browser.
RECORD_KEYS = """
window.keysSeenByTest = [];
window.addEventListener("DOMContentLoaded", () => {
  window.addEventListener("keydown", (event) => {
    window.keysSeenByTest.push({ key: event.key, kept: event.defaultPrevented });
  });
});
"""


# The reading: each screen, and the keys that lead to it from the one before.
ROAD = [
    ("title", []),
    ("menu", ["Enter"]),
    ("section", ["ArrowDown", "Enter"]),
    ("viewer", ["ArrowDown", "Enter"]),
    ("sectionAgain", ["Escape"]),
    ("menuAgain", ["Escape"]),
    ("farewell", ["Escape"]),
]
ROAD_SCREENS = [screen for screen, _ in ROAD]
# The native reader's key script's names for the keys of ROAD.
NATIVE_KEYS = {"Enter": "Enter", "ArrowDown": "Down", "Escape": "Esc"}


def native_keys_to(screen):
    """The native reader's key script from the start to `screen` of ROAD."""
    steps = ROAD[: ROAD_SCREENS.index(screen) + 1]
    return " ".join(NATIVE_KEYS[key] for _, keys in steps for key in keys)


def site_size(site):
    size = {"bytes": 0, "gzipped": 0}
    for name in sorted(os.listdir(site)):
        path = os.path.join(site, name)
        if os.path.isfile(path):
            with open(path, "rb") as file:
                content = file.read()
            size["bytes"] += len(content)
            size["gzipped"] += len(gzip.compress(content, compresslevel=9))
    return size


class ReadingTheMagazine(unittest.TestCase):
    """One reading, step by step along ROAD. Each test brings the page to the
    screen it starts from (reach): on from where the test before left it when
    that is on the way, else from the page opened anew, so that the tests hold
    in any order and cost no more than one reading in the order of their names."""

    @classmethod
    def setUpClass(cls):
        cls.site = browser.required_environment("VEL3_SITE")
        cls.scratch = tempfile.mkdtemp(prefix="vel3-web-")
        cls.measurements = {}
        cls.screens = browser.ScreenMatcher(
            {name: browser.native_screen(native_keys_to(name), cls.scratch) for name in ROAD_SCREENS},
            cls.scratch,
        )
        cls.server = browser.SiteServer(cls.site)
        cls.driver = browser.launch_browser()
        browser.add_init_script(cls.driver, RECORD_KEYS)
        # The screen of ROAD the page shows; None when no test has said.
        cls.place = None

    @classmethod
    def open_page(cls):
        cls.driver.get(cls.server.url)
        browser.wait_until(cls.driver, "return window.vel3 !== undefined")
        cls.screens.install(cls.driver)

    def reach(self, name):
        """Brings the page to screen `name` of ROAD and waits until it is
        shown. Each test that ends on the road says where (left_at)."""
        target = ROAD_SCREENS.index(name)
        place = type(self).place
        type(self).place = None
        if place is None or place > target:
            self.open_page()
            place = 0
        self.screens.wait_for(self.driver, ROAD_SCREENS[place])
        for screen, keys in ROAD[place + 1 : target + 1]:
            browser.press(self.driver, *keys)
            self.screens.wait_for(self.driver, screen)

    def left_at(self, name):
        """The test ends with the page at screen `name` of ROAD."""
        type(self).place = ROAD_SCREENS.index(name)

    @classmethod
    def tearDownClass(cls):
        if cls.screens.failed:
            cls.driver.save_screenshot(os.path.join(cls.scratch, "last-page.png"))
            print(f"the pictures and the page as it was left are in {cls.scratch}")
        for error in browser.page_errors(cls.driver):
            print(f"page error: {error}")
        cls.driver.quit()
        cls.server.close()
        cls.measurements["download"] = site_size(cls.site)
        print(f"measurements: {json.dumps(cls.measurements)}")
        measurements_file = os.environ.get("VEL3_WEB_MEASUREMENTS")
        if measurements_file:
            with open(measurements_file, "w") as file:
                json.dump(cls.measurements, file, indent=2)
        if not cls.screens.failed:
            shutil.rmtree(cls.scratch, ignore_errors=True)

    def keys_seen(self):
        return self.driver.execute_script("return window.keysSeenByTest")

    def test_1_shows_the_title_soon_after_the_page_loads(self):
        type(self).place = None
        self.open_page()
        shown_ms = self.screens.wait_for(self.driver, "title")
        state = self.driver.execute_script(
            "return { firstFrameMs: window.vel3.firstFrameMs, framesDrawn: window.vel3.framesDrawn }"
        )
        self.measurements["firstFrameMs"] = round(state["firstFrameMs"])
        self.measurements["titleShownMs"] = round(shown_ms)
        self.assertGreater(state["framesDrawn"], 0)
        self.left_at("title")

    def test_2_moves_the_titles_scroller_along_row_24(self):
        self.reach("title")
        row_24 = (0, 23 * 16, 720, 16)
        before = browser.frame_pixels(self.driver, *row_24)
        time.sleep(0.5)
        later = browser.frame_pixels(self.driver, *row_24)
        self.assertNotEqual(later, before, "row 24 did not change in half a second")
        self.left_at("title")

    def test_3_opens_the_main_menu_with_a_key(self):
        self.reach("title")
        browser.press(self.driver, "Enter")
        self.screens.wait_for(self.driver, "menu")
        self.left_at("menu")

    def test_4_costs_almost_no_cpu_while_the_menu_waits_for_a_key(self):
        self.reach("menu")
        self.driver.execute_cdp_cmd("Performance.enable", {})

        def busy_seconds():
            metrics = self.driver.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]
            return next(metric["value"] for metric in metrics if metric["name"] == "TaskDuration")

        frames_drawn = "return window.vel3.framesDrawn"
        frames_before = self.driver.execute_script(frames_drawn)
        busy_before = busy_seconds()
        time.sleep(IDLE_MEASURE_S)
        busy = busy_seconds() - busy_before
        frames = self.driver.execute_script(frames_drawn) - frames_before
        self.driver.execute_cdp_cmd("Performance.disable", {})
        cpu_percent = round(busy * 100 / IDLE_MEASURE_S, 1)
        self.measurements["menuCpuPercent"] = cpu_percent
        self.measurements["menuFramesDrawnPerSecond"] = round(frames / IDLE_MEASURE_S, 1)
        # A loose bound: the figure itself is the measurement.
        self.assertLess(cpu_percent, 50)
        self.left_at("menu")

    def test_5_opens_a_section_with_down_and_enter(self):
        self.reach("menu")
        browser.press(self.driver, "ArrowDown", "Enter")
        self.screens.wait_for(self.driver, "section")
        self.left_at("section")

    def test_6_shows_an_entrys_first_page_in_the_viewer(self):
        self.reach("section")
        browser.press(self.driver, "ArrowDown", "Enter")
        self.screens.wait_for(self.driver, "viewer")
        self.left_at("viewer")

    def test_7_leaves_the_viewer_the_list_and_the_menu_with_esc_for_the_farewell(self):
        self.reach("viewer")
        browser.press(self.driver, "Escape")
        self.screens.wait_for(self.driver, "sectionAgain")
        browser.press(self.driver, "Escape")
        self.screens.wait_for(self.driver, "menuAgain")
        browser.press(self.driver, "Escape")
        browser.wait_until(self.driver, "return window.vel3.exitCode !== null")
        self.assertEqual(self.driver.execute_script("return window.vel3.exitCode"), 0)
        self.screens.wait_for(self.driver, "farewell")
        self.left_at("farewell")

    def test_8_kept_every_key_it_read_from_the_browser(self):
        # The whole reading, every key of it read by this page.
        self.reach("farewell")
        seen = self.keys_seen()
        self.assertEqual([key for key in seen if not key["kept"]], [])
        self.assertEqual(len(seen), 8)
        self.left_at("farewell")

    def test_9_ends_with_255_on_ctrl_c_and_leaves_the_browser_its_own_keys(self):
        type(self).place = None
        self.open_page()
        self.screens.wait_for(self.driver, "title")
        browser.press(self.driver, "F12", "Control+c")
        browser.wait_until(self.driver, "return window.vel3.exitCode !== null")
        self.assertEqual(self.driver.execute_script("return window.vel3.exitCode"), 255)
        seen = [key for key in self.keys_seen() if key["key"] != "Control"]
        self.assertEqual(seen, [{"key": "F12", "kept": False}, {"key": "c", "kept": True}])


if __name__ == "__main__":
    unittest.main()
