"""Recordings of a reading played in headless Chromium: an MP4 (H.264) and a
WebM (VP9) that the native reader records of a short reading play in a
<video> to their end, as long as the machine showed the reading."""

import os
import subprocess
import tempfile
import unittest

import browser

# The title for a while, then the menu and the way out to the farewell picture.
READING = "+1500 Enter +2500 Esc"

# Plays the video at arguments[0] to its end, sixteen times as fast as
# recorded; gives its length, or what went wrong.
PLAY_TO_THE_END = """
const [source, done] = arguments;
const video = document.createElement("video");
video.muted = true;
video.addEventListener("ended", () =>
  done({ ended: true, seconds: video.duration, width: video.videoWidth, height: video.videoHeight }));
video.addEventListener("error", () => done({ error: video.error ? video.error.message : "error" }));
video.src = source;
document.body.appendChild(video);
video.play().then(() => { video.playbackRate = 16; }, (error) => done({ error: String(error) }));
"""


def record(folder, name):
    """Records the reading as `name` in `folder`; returns the machine time
    from the first frame shown to the last, in seconds."""
    trace = os.path.join(folder, name + ".trace")
    subprocess.run(
        [
            browser.required_environment("VEL3_COMMAND"),
            "--keys", READING,
            "--trace", trace,
            "--record", os.path.join(folder, name),
            "--record-size", "720x540",
            browser.required_environment("VEL3_ISSUE"),
        ],
        check=True,
        capture_output=True,
    )
    with open(trace) as lines:
        times = [float(line.split()[0]) for line in lines]
    return (times[-1] - times[0]) / 1000


class RecordingInTheBrowser(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory(prefix="vel3-recordings-")
        cls.server = browser.SiteServer(cls.scratch.name)
        cls.driver = browser.launch_browser()
        cls.driver.set_script_timeout(browser.SCREEN_TIMEOUT_S)
        # Any page of the server's, for the video to be played from.
        cls.driver.get(cls.server.url)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.close()
        cls.scratch.cleanup()

    def test_plays_to_its_end_as_long_as_the_reading(self):
        for name in ["reading.mp4", "reading.webm"]:
            with self.subTest(video=name):
                machine_seconds = record(self.scratch.name, name)
                played = self.driver.execute_async_script(PLAY_TO_THE_END, self.server.url + name)
                self.assertTrue(played.get("ended"), played)
                self.assertEqual((played["width"], played["height"]), (720, 540))
                self.assertAlmostEqual(played["seconds"], machine_seconds,
                                       delta=machine_seconds * 0.01)


if __name__ == "__main__":
    unittest.main()
