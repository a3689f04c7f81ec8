"""A site of an issue that is not the bundled one, made by vel3-pack site
from the issue's source (the reader given as the web build's folder, as the
package's installed one would be), read in headless Chromium from a folder
on disk (file://) and from a server: the search finds an entry by a word of
its text, the entry's page links to the reader, and the reader opens at
that entry at once, its screen the native reader's after the same keys.

The issue has the magazine's seven sections (the menu and the lists are the
magazine's own: every issue fills them), its entries made of three short
sources of its own; two of them carry words that no other entry has."""

import os
import shutil
import subprocess
import tempfile
import unittest

import browser

# The sections in menu order with the entries their lists offer.
SECTIONS = [("intro", 3), ("arti", 12), ("inter", 4), ("asc11", 16), ("packs", 5), ("group", 8),
            ("bb5", 2)]
SOURCES = {
    "harbour.txt": "|15Harbour lights\n\n|07Lanterns along the quay, and the ferry late again.\n",
    "tide.txt": "|11Tide tables\n|03High water at six, low water at noon.\n",
    "noise.txt": "|12Line noise\n|07Three boards went quiet this winter.\n",
}
# The entries that the tests read, each with the word its text alone has.
FOUND = [
    {"address": "inter/3", "word": "zephyrine",
     "text": "|14A zephyrine morning\n|07The wind off the bay, and nothing on the wire.\n"},
    {"address": "bb5/2", "word": "quillwort",
     "text": "|10Last call\n|02Quillwort grows in the harbour pools; call us at night.\n"},
]
# Presses Esc on the page as soon as the issue's files are in the drive, while
# the reader is still on its way to the entry the address names.
ESC_ON_THE_WAY = """
window.addEventListener("DOMContentLoaded", () => {
  const loadIssue = Module.vel3Page.loadIssue;
  Module.vel3Page.loadIssue = async (...arguments_) => {
    const loaded = await loadIssue(...arguments_);
    window.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape" }));
    window.escPressedOnTheWay = true;
    return loaded;
  };
});
"""
# How soon the entry a deep link names is to be on screen after the page has
# loaded; the figure itself is the measurement.
MOST_DEEP_LINK_MS = 1000
# The frames a reader shows between the page's start and the entry: the
# entry, and a cursor turn or two. The road there would be hundreds.
MOST_FRAMES_AT_ENTRY = 4


def entry_of(address):
    key, item = address.split("/")
    return key, int(item)


def keys_to(address):
    """What a person types from the start to the entry: a key for the title,
    Down to the section, Enter, Down to the entry, Enter."""
    key, item = entry_of(address)
    section = [name for name, _ in SECTIONS].index(key)
    return " ".join(["Enter"] + ["Down"] * section + ["Enter"] + ["Down"] * (item - 1) + ["Enter"])


def manifest():
    found = {entry_of(entry["address"]): f"found-{index}.txt" for index, entry in enumerate(FOUND)}
    names = sorted(SOURCES)
    lines = ['title = "The Harbour Quarterly"']
    for key, total in SECTIONS:
        lines += ["", "[[section]]", f'key = "{key}"']
        for item in range(1, total + 1):
            source = found.get((key, item), names[item % len(names)])
            lines += [
                "", "[[section.entry]]", f'title = "{key} note {item}"',
                f'author = "writer {item}"', f'description = "the {key} section, note {item}"',
                f'source = "{source}"',
            ]
    return "\n".join(lines) + "\n"


def write_source(folder):
    os.makedirs(folder)
    for name, text in SOURCES.items():
        with open(os.path.join(folder, name), "w", encoding="utf-8") as file:
            file.write(text)
    for index, entry in enumerate(FOUND):
        with open(os.path.join(folder, f"found-{index}.txt"), "w", encoding="utf-8") as file:
            file.write(entry["text"])
    with open(os.path.join(folder, "issue.toml"), "w", encoding="utf-8") as file:
        file.write(manifest())


class AnotherIssuesSite:
    """The tests, for a site opened at `base`; subclasses say where."""

    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="vel3-other-issue-")
        source = os.path.join(cls.scratch, "source")
        write_source(source)
        pack = browser.required_environment("VEL3_PACK")
        cls.site = os.path.join(cls.scratch, "site")
        subprocess.run(
            [pack, "site", source, cls.site, "--reader", browser.required_environment("VEL3_SITE")],
            check=True, capture_output=True,
        )
        cls.issue = os.path.join(cls.scratch, "issue")
        subprocess.run([pack, "build", source, cls.issue], check=True, capture_output=True)
        screens = {
            entry["address"]: browser.native_screen(keys_to(entry["address"]), cls.scratch,
                                                    cls.issue)
            for entry in FOUND
        }
        # Esc in the viewer of the first entry: its list again.
        screens["list"] = browser.native_screen(keys_to(FOUND[0]["address"]) + " Esc",
                                                cls.scratch, cls.issue)
        cls.screens = browser.ScreenMatcher(screens, cls.scratch)
        cls.measurements = {}
        cls.base = cls.open_site()
        cls.driver = browser.launch_browser()

    @classmethod
    def tearDownClass(cls):
        browser.close_browser(cls.driver, cls.server)
        print(f"{cls.__name__} measurements: {cls.measurements}")
        if cls.screens.failed:
            print(f"the site and the pictures are in {cls.scratch}")
        else:
            shutil.rmtree(cls.scratch, ignore_errors=True)

    def setUp(self):
        browser.start_afresh(self.driver, self.base)

    def test_the_contents_page_has_the_issues_title_and_entries(self):
        self.driver.get(self.base + "index.html")
        self.assertEqual(self.driver.title, "The Harbour Quarterly")
        self.assertEqual(
            self.driver.execute_script('return document.querySelectorAll("ol.entries li a").length'),
            sum(total for _, total in SECTIONS),
        )

    def test_the_search_finds_an_entry_whose_reader_link_opens_the_reader_at_it(self):
        for entry in FOUND:
            with self.subTest(entry=entry["address"]):
                key, item = entry_of(entry["address"])
                self.driver.get(self.base + "index.html")
                self.driver.find_element("id", "words").send_keys(entry["word"])
                pages = browser.wait_until(
                    self.driver,
                    """
                    const links = [...document.querySelectorAll("#results a")];
                    return links.length > 0 && links.map((link) => link.getAttribute("href").split("#")[0]);
                    """,
                )
                self.assertEqual(pages, [f"{key}-{item}.html"])
                self.driver.find_element("css selector", "#results a").click()
                self.driver.find_element(
                    "css selector", f'a[href="reader/index.html#{entry["address"]}"]'
                ).click()
                self.assert_reader_shows(entry["address"])

    def test_a_key_pressed_on_the_way_to_the_entry_is_read_at_the_entry(self):
        driver = browser.launch_browser()
        try:
            browser.add_init_script(driver, ESC_ON_THE_WAY)
            driver.get(self.base + "reader/index.html#" + FOUND[0]["address"])
            browser.wait_until(driver, "return window.escPressedOnTheWay === true")
            self.screens.install(driver)
            self.screens.wait_for(driver, "list")
        finally:
            browser.close_browser(driver)

    def assert_reader_shows(self, address):
        browser.wait_until(self.driver, "return Boolean(window.vel3 && window.vel3.framesDrawn > 0)")
        self.screens.install(self.driver)
        self.screens.wait_for(self.driver, address)
        shown = self.driver.execute_script(
            f"""
            return {{
              likeness: window.screensForTest.likeness({address!r}),
              frames: window.vel3.framesDrawn,
              afterLoadMs: window.vel3.firstFrameMs -
                performance.getEntriesByType("navigation")[0].loadEventEnd,
            }};
            """
        )
        self.measurements[f"{address} shownAfterLoadMs"] = round(shown["afterLoadMs"])
        self.assertEqual(shown["likeness"], 1)
        # The tab is named after this issue, not the one the reader was built beside.
        self.assertEqual(self.driver.title, "The Harbour Quarterly")
        # The first frame the page drew was the entry: the road was not shown.
        self.assertLessEqual(shown["frames"], MOST_FRAMES_AT_ENTRY)
        self.assertLess(shown["afterLoadMs"], MOST_DEEP_LINK_MS)


class AnotherIssuesSiteFromADisk(AnotherIssuesSite, unittest.TestCase):
    @classmethod
    def open_site(cls):
        cls.server = None
        return "file://" + cls.site + "/"


class AnotherIssuesSiteFromAServer(AnotherIssuesSite, unittest.TestCase):
    @classmethod
    def open_site(cls):
        cls.server = browser.SiteServer(cls.site)
        return cls.server.url


if __name__ == "__main__":
    unittest.main()
