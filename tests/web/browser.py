"""What the browser tests share: the built site served on this machine, a
headless Chromium driven through Selenium and chromedriver (Debian's
python3-selenium, chromium and chromium-driver), keys as a person types them,
and the magazine's screens recognised on the page's canvas.

The environment (scripts/test-web sets it): VEL3_SITE, the built site folder;
VEL3_COMMAND, the native vel3; VEL3_ISSUE, the packed issue it reads.
"""

import base64
import functools
import http.server
import os
import shutil
import subprocess
import threading
import time
import urllib.parse

from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

# How long a screen may take to appear: transitions take a few seconds.
SCREEN_TIMEOUT_S = 20
# How much of the lit pixels two pictures of one screen share.
SAME_SCREEN = 0.9


def required_environment(name):
    value = os.environ.get(name)
    if not value:
        raise RuntimeError(f"{name} is not set (run the tests through scripts/test-web)")
    return value


class SiteServer:
    """Serves a folder on http://127.0.0.1:PORT/ (any free port) from a thread."""

    TYPES = {
        ".html": "text/html; charset=utf-8",
        ".js": "text/javascript; charset=utf-8",
        ".mjs": "text/javascript; charset=utf-8",
        ".css": "text/css; charset=utf-8",
        ".json": "application/json",
        ".wasm": "application/wasm",
        ".data": "application/octet-stream",
        ".png": "image/png",
        ".mp4": "video/mp4",
        ".webm": "video/webm",
        ".woff2": "font/woff2",
    }

    def __init__(self, folder):
        class Handler(http.server.SimpleHTTPRequestHandler):
            extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **self.TYPES}

            def end_headers(self):
                self.send_header("Cache-Control", "no-cache")
                super().end_headers()

            def log_message(self, *arguments):
                pass

        handler = functools.partial(Handler, directory=folder)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/"
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


def executable_on_path(names):
    for name in names:
        found = shutil.which(name)
        if found:
            return found
    raise RuntimeError(f"none of {', '.join(names)} is on PATH")


def launch_browser(width=1024, height=768):
    """A headless Chromium with a fresh profile. Its sandbox stays on unless
    this runs as root, where Chromium cannot have it."""
    options = webdriver.ChromeOptions()
    options.binary_location = executable_on_path(["chromium", "chromium-browser"])
    arguments = [
        "--headless=new",
        "--disable-gpu",
        "--disable-quic",
        "--no-first-run",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--autoplay-policy=no-user-gesture-required",
        f"--window-size={width},{height}",
    ]
    if os.geteuid() == 0:
        arguments.append("--no-sandbox")
    for argument in arguments:
        options.add_argument(argument)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    service = Service(executable_on_path(["chromedriver"]))
    driver = webdriver.Chrome(service=service, options=options)
    set_viewport(driver, width, height)
    return driver


def close_browser(driver, server=None):
    """Prints the page's uncaught errors, then quits the browser and stops the
    server, if there is one."""
    for error in page_errors(driver):
        print(f"page error: {error}")
    driver.quit()
    if server is not None:
        server.close()


def start_afresh(driver, url):
    """Leaves the browser on a blank page with no history behind it, and with
    what the pages of `url`'s origin kept in its local storage (the readable
    look, the hidden touch bar) forgotten: the page a test opens next is a new
    document, as for a reader who never opened the site, whatever the test
    before left."""
    driver.get("about:blank")
    driver.execute_cdp_cmd("Page.resetNavigationHistory", {})
    address = urllib.parse.urlsplit(url)
    driver.execute_cdp_cmd(
        "Storage.clearDataForOrigin",
        {"origin": f"{address.scheme}://{address.netloc}", "storageTypes": "local_storage"},
    )


def set_viewport(driver, width, height, device_pixel_ratio=1):
    """The page's size in CSS pixels and the screen's pixels to each of them."""
    driver.execute_cdp_cmd(
        "Emulation.setDeviceMetricsOverride",
        {"width": width, "height": height, "deviceScaleFactor": device_pixel_ratio, "mobile": False},
    )


def emulate_phone(driver, width, height, device_pixel_ratio=3):
    """A phone's screen of `width` x `height` CSS pixels held that way up, with
    its touch screen: the page lays out as on a phone (a layout viewport of
    the page's own width, touch events, a coarse pointer)."""
    upright = height >= width
    driver.execute_cdp_cmd(
        "Emulation.setDeviceMetricsOverride",
        {
            "width": width,
            "height": height,
            "deviceScaleFactor": device_pixel_ratio,
            "mobile": True,
            "screenOrientation": {
                "type": "portraitPrimary" if upright else "landscapePrimary",
                "angle": 0 if upright else 90,
            },
        },
    )
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})


def touch(driver, points, pause_s=0.4):
    """A finger on the page along `points` (CSS pixels): down at the first,
    moved through the others, lifted at the last; then a pause of `pause_s`,
    as between keys (see press)."""
    first, *rest = points
    driver.execute_cdp_cmd(
        "Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": first[0], "y": first[1]}]}
    )
    for x, y in rest:
        driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchMove", "touchPoints": [{"x": x, "y": y}]})
    driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
    time.sleep(pause_s)


def tap(driver, x, y):
    touch(driver, [(x, y)])


def swipe(driver, x, y, distance, steps=8):
    """A swipe from (x, y) by `distance` CSS pixels down (up when negative)."""
    touch(driver, [(x, y + distance * step / steps) for step in range(steps + 1)])


def mouse_click(driver, x, y, button="left", pause_s=0.4):
    for kind in ["mousePressed", "mouseReleased"]:
        driver.execute_cdp_cmd(
            "Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": button, "clickCount": 1}
        )
    time.sleep(pause_s)


def mouse_wheel(driver, x, y, delta_y, modifiers=0, pause_s=0.4):
    """One turn of the wheel by `delta_y` pixels (100 a notch) over (x, y);
    `modifiers` as CDP counts them (8 for Shift)."""
    driver.execute_cdp_cmd(
        "Input.dispatchMouseEvent",
        {"type": "mouseWheel", "x": x, "y": y, "deltaX": 0, "deltaY": delta_y, "modifiers": modifiers},
    )
    time.sleep(pause_s)


def add_init_script(driver, source):
    """Runs `source` in every document the page opens, before its own scripts."""
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": source})


def page_errors(driver):
    """The page's uncaught errors since the last call."""
    return [entry["message"] for entry in driver.get_log("browser") if entry["level"] == "SEVERE"]


# Names of keys as the tests write them, to what Selenium types.
KEYS = {
    "Enter": Keys.ENTER,
    "Escape": Keys.ESCAPE,
    "ArrowUp": Keys.ARROW_UP,
    "ArrowDown": Keys.ARROW_DOWN,
    "ArrowLeft": Keys.ARROW_LEFT,
    "ArrowRight": Keys.ARROW_RIGHT,
    "PageUp": Keys.PAGE_UP,
    "PageDown": Keys.PAGE_DOWN,
    "Home": Keys.HOME,
    "End": Keys.END,
    "F1": Keys.F1,
    "F11": Keys.F11,
    "F12": Keys.F12,
    "Control": Keys.CONTROL,
    "Alt": Keys.ALT,
    "Shift": Keys.SHIFT,
}


def press(driver, *keys, pause_s=0.4):
    """Types each key in turn, `pause_s` apart; "Control+c" holds the first
    key down while typing the second."""
    for key in keys:
        *held, last = key.split("+")
        actions = ActionChains(driver)
        for modifier in held:
            actions.key_down(KEYS[modifier])
        actions.send_keys(KEYS.get(last, last))
        for modifier in reversed(held):
            actions.key_up(KEYS[modifier])
        actions.perform()
        time.sleep(pause_s)


def wait_until(driver, script, timeout_s=SCREEN_TIMEOUT_S, poll_s=0.05):
    """Evaluates `script` (a function body that returns) until its value is
    true; returns that value, or raises TimeoutException."""
    return WebDriverWait(driver, timeout_s, poll_frequency=poll_s).until(
        lambda driver: driver.execute_script(script)
    )


def native_screen(keys, folder, issue=None):
    """The native reader's last frame after `keys`, reading `issue` (the
    bundled one unless given), as a PNG file's bytes."""
    vel3 = required_environment("VEL3_COMMAND")
    issue = issue or required_environment("VEL3_ISSUE")
    picture = os.path.join(folder, f"screen-{keys.replace(' ', '_') or 'start'}.png")
    # A run whose keys are used up stops with its own status, screenshot written.
    subprocess.run([vel3, "--keys", keys, "--screenshot", picture, issue], capture_output=True)
    with open(picture, "rb") as file:
        return file.read()


def save_frame(driver, path):
    """Writes the adapter's last frame on the page as a PNG file."""
    url = driver.execute_script('return window.vel3.frame.toDataURL("image/png")')
    with open(path, "wb") as file:
        file.write(base64.b64decode(url.split(",", 1)[1]))


def frame_pixels(driver, x, y, width, height):
    """A part of the adapter's last frame on the page, as a list of RGBA bytes."""
    return driver.execute_script(
        "return Array.from(window.vel3.frame.getContext('2d')"
        ".getImageData(arguments[0], arguments[1], arguments[2], arguments[3]).data)",
        x, y, width, height,
    )


class ScreenMatcher:
    """Recognises the magazine's screens on the page. Each screen is known by
    a picture of it (a PNG of the adapter's 720x400 frame); the page shows that
    screen when most of the lit pixels of either picture are the same in both.
    Animated parts (scrollers, spinning captions, blinking) are a small part of
    any screen, and two different screens share few lit pixels."""

    def __init__(self, pictures, failures):
        # Screen name to PNG bytes; a screen that does not appear is kept as
        # `failures`/NAME-shown.png.
        self.pictures = {name: base64.b64encode(png).decode() for name, png in pictures.items()}
        self.failures = failures
        self.failed = False

    def install(self, driver):
        """Decodes the pictures in the page and gives it the measure of likeness."""
        driver.execute_async_script(
            """
            const [pictures, done] = arguments;
            (async () => {
              const decoded = {};
              for (const [name, base64] of Object.entries(pictures)) {
                const image = new Image();
                image.src = `data:image/png;base64,${base64}`;
                await image.decode();
                const canvas = new OffscreenCanvas(image.width, image.height);
                const context = canvas.getContext("2d");
                context.drawImage(image, 0, 0);
                decoded[name] = context.getImageData(0, 0, image.width, image.height).data;
              }
              window.screensForTest = {
                best: 0,
                likeness(name) {
                  const expected = decoded[name];
                  const frame = window.vel3.frame;
                  const shown = frame.getContext("2d")
                    .getImageData(0, 0, frame.width, frame.height).data;
                  if (shown.length !== expected.length) return 0;
                  let lit = 0;
                  let same = 0;
                  for (let i = 0; i < shown.length; i += 4) {
                    const litShown = shown[i] | shown[i + 1] | shown[i + 2];
                    const litExpected = expected[i] | expected[i + 1] | expected[i + 2];
                    if (!litShown && !litExpected) continue;
                    lit += 1;
                    if (shown[i] === expected[i] && shown[i + 1] === expected[i + 1] &&
                        shown[i + 2] === expected[i + 2]) {
                      same += 1;
                    }
                  }
                  return lit === 0 ? 1 : same / lit;
                },
              };
            })().then(() => done(), (error) => done(String(error)));
            """,
            self.pictures,
        )

    def wait_for(self, driver, name, timeout_s=SCREEN_TIMEOUT_S):
        """Waits until the page shows screen `name`; returns the page's clock
        then (ms since the page started loading). Fails with the best likeness
        seen and keeps the frame shown."""
        driver.execute_script("window.screensForTest.best = 0")
        try:
            return wait_until(
                driver,
                f"""
                const likeness = window.screensForTest.likeness({name!r});
                window.screensForTest.best = Math.max(window.screensForTest.best, likeness);
                return likeness >= {SAME_SCREEN} ? performance.now() : false;
                """,
                timeout_s,
            )
        except TimeoutException:
            self.failed = True
            best = driver.execute_script("return window.screensForTest.best")
            shown = os.path.join(self.failures, f"{name}-shown.png")
            save_frame(driver, shown)
            raise AssertionError(
                f"the {name} screen did not appear (best likeness {best:.3f}; see {shown})"
            ) from None
