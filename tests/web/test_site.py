"""The issue as a web site (vel3-pack site, with the web reader beside it) in
headless Chromium: the contents page and its search, an entry's text and
colours cell by cell against its content file, the reader opened at an entry
from the entry's link, accessibility as axe-core sees it, the size of the
whole site with the reader and how soon the contents page shows.

Needs, besides what browser.py needs: VEL3_PACK, the native vel3-pack; axe-core
in node_modules (scripts/test-web installs it with npm ci), without which the
accessibility check is skipped and says why."""

import gzip
import json
import os
import re
import shutil
import subprocess
import tempfile
import unittest

import browser

MOST_GZIPPED_BYTES = 1.5 * 1024 * 1024
# Generous: the figure itself is the measurement.
MOST_INDEX_SHOWN_MS = 2000

# Code page 437 as the project's table gives it: the glyphs of 01h-1Fh and
# 7Fh, and U+2400 for 00h, so that every code has a character of its own.
CODE_PAGE_437 = (
    "\u2400☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
    + "".join(chr(code) for code in range(0x20, 0x7F))
    + "⌂"
    + bytes(range(0x80, 0x100)).decode("cp437")
)
# The adapter's default palette in mode 3, as CSS reports colours.
VGA_COLOURS = [
    f"rgb({red}, {green}, {blue})"
    for red, green, blue in [
        (0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170), (170, 0, 0), (170, 0, 170),
        (170, 85, 0), (170, 170, 170), (85, 85, 85), (85, 85, 255), (85, 255, 85),
        (85, 255, 255), (255, 85, 85), (255, 85, 255), (255, 255, 85), (255, 255, 255),
    ]
]

# The entry the tests read: arti 4, whose content file the reader's table
# names Dask1.Bin, a word of its text that no title has, and the keys that
# take the native reader from its start to it.
ENTRY = {
    "page": "arti-4.html",
    "address": "arti/4",
    "file": "Dask1.Bin",
    "word": "sickly",
    "keys": "Enter Down Enter Down Down Down Enter",
}
# Words that stand one after another in a few entries, and apart in more.
PHRASE = "the card"
# A picture of art with a SAUCE record: the ANSI logo of the Kilnborn group.
KILNBORN_PAGE = "asc11-6.html"
# Pages axe-core looks at: the contents and two entries.
AXE_PAGES = ["index.html", ENTRY["page"], "inter-1.html"]

# Per cell of the article, its character's computed colour and background.
ART_CELL_COLOURS = """
const cells = [];
for (const span of document.querySelectorAll("pre.art .row > span")) {
  const style = getComputedStyle(span);
  for (const character of span.textContent) cells.push([style.color, style.backgroundColor]);
}
return cells;
"""

# axe-core's serious and critical violations, each with its nodes and whether
# each lies in the article's art.
AXE_RUN = """
const done = arguments[0];
axe.run().then((result) => done(result.violations
  .filter((violation) => violation.impact === "serious" || violation.impact === "critical")
  .map((violation) => ({
    id: violation.id,
    nodes: violation.nodes.map((node) => ({
      target: node.target.join(" "),
      inArt: document.querySelector(node.target[0])?.closest("pre.art") !== null,
    })),
  }))), (error) => done(String(error)));
"""


def read_search_index(site):
    with open(os.path.join(site, "search-index.js"), encoding="utf-8") as file:
        script = file.read()
    return json.loads(script[script.index("(") + 1 : script.rindex(")")])


def pages_holding(site, phrase):
    """The pages of `site` whose title, author, description or text hold the
    words of `phrase` one after another, from the search index's own rows."""
    wanted = " " + " ".join(re.findall(r"[0-9a-z]+", phrase.lower())) + " "
    pages = set()
    for entry in read_search_index(site):
        texts = [entry["title"], entry["author"], entry["description"],
                 " ".join(text for _, text in entry["rows"])]
        if any(wanted in " " + " ".join(re.findall(r"[0-9a-z]+", text.lower())) + " "
               for text in texts):
            pages.add(entry["page"])
    return pages


def axe_script():
    """axe-core's script, or None when npm could not install it."""
    axe = os.path.join(os.path.dirname(__file__), "node_modules", "axe-core", "axe.min.js")
    if not os.path.exists(axe):
        return None
    with open(axe, encoding="utf-8") as file:
        return file.read()


def target_row(driver):
    """The row the address names, once it is there: its text, and whether it
    is in the window."""
    return browser.wait_until(
        driver,
        """
        const row = document.querySelector(".row:target");
        if (!row) return false;
        const box = row.getBoundingClientRect();
        return {text: row.textContent, inView: box.top >= 0 && box.bottom <= innerHeight};
        """,
    )


def content_rows(file):
    with open(os.path.join(browser.required_environment("VEL3_ISSUE"), file), "rb") as opened:
        content = opened.read()
    return [content[at : at + 160] for at in range(0, len(content) - 159, 160)]


class TheIssueAsAWebSite(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="vel3-site-")
        cls.site = os.path.join(cls.scratch, "site")
        subprocess.run(
            [
                browser.required_environment("VEL3_PACK"), "site",
                browser.required_environment("VEL3_ISSUE"), cls.site,
                "--title", "Velmora 3",
                "--reader", browser.required_environment("VEL3_SITE"),
            ],
            check=True,
            capture_output=True,
        )
        cls.axe = axe_script()
        cls.measurements = {}
        cls.failed = False
        cls.server = browser.SiteServer(cls.site)
        cls.driver = browser.launch_browser()

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.close()
        print(f"site measurements: {cls.measurements}")
        if cls.failed:
            print(f"the site is in {cls.site}")
        else:
            shutil.rmtree(cls.scratch, ignore_errors=True)

    def setUp(self):
        browser.start_afresh(self.driver, self.server.url)

    def run(self, result=None):
        result = super().run(result)
        if result is not None and not result.wasSuccessful():
            type(self).failed = True
        return result

    def open(self, name):
        self.driver.get(self.server.url + name)

    def serious_violations(self):
        self.driver.execute_script(self.axe)
        violations = self.driver.execute_async_script(AXE_RUN)
        self.assertIsInstance(violations, list, violations)
        return violations

    def test_the_contents_page_lists_the_50_entries_and_shows_at_once(self):
        self.open("index.html")
        shown_ms = self.driver.execute_script(
            """
            const paint = performance.getEntriesByName("first-contentful-paint")[0];
            return paint ? paint.startTime
                         : performance.getEntriesByType("navigation")[0].domContentLoadedEventEnd;
            """
        )
        self.measurements["indexShownMs"] = round(shown_ms)
        self.assertEqual(
            self.driver.execute_script('return document.querySelectorAll("ol.entries li a").length'),
            50,
        )
        self.assertLess(shown_ms, MOST_INDEX_SHOWN_MS)

    def test_the_search_finds_an_entry_by_a_word_of_its_text(self):
        self.open("index.html")
        box = self.driver.find_element("id", "words")
        box.send_keys(ENTRY["word"].upper())
        pages = browser.wait_until(
            self.driver,
            """
            const links = [...document.querySelectorAll("#results a")];
            return links.length > 0 && links.map((link) => link.getAttribute("href").split("#")[0]);
            """,
        )
        self.assertEqual(pages, [ENTRY["page"]])
        box.send_keys(" nosuchwordanywhere")
        browser.wait_until(
            self.driver, 'return document.getElementById("found").textContent.startsWith("No ")'
        )
        self.assertEqual(
            self.driver.execute_script('return document.querySelectorAll("#results li").length'),
            0,
        )

    def search(self, typed):
        """The pages the search lists for `typed`, with their links and excerpts."""
        self.open("index.html")
        box = self.driver.find_element("id", "words")
        box.send_keys(typed)
        return browser.wait_until(
            self.driver,
            """
            const found = document.getElementById("found").textContent;
            if (!found) return false;
            return [...document.querySelectorAll("#results li")].map((item) => ({
              href: item.querySelector("a").getAttribute("href"),
              excerpt: item.querySelector(".excerpt").textContent,
              marked: item.querySelector("mark").textContent,
            }));
            """,
        )

    def test_a_phrase_in_quotes_finds_the_entries_holding_it_and_opens_at_its_row(self):
        phrase = PHRASE
        hits = self.search(f'"{phrase}"')
        pages = {hit["href"].split("#")[0] for hit in hits}
        self.assertEqual(pages, pages_holding(self.site, phrase))
        loose = {hit["href"].split("#")[0] for hit in self.search(phrase)}
        self.assertLess(pages, loose, "the words apart are found in more entries")
        hits = self.search(f'"{phrase}"')
        in_text = [hit for hit in hits if "#row-" in hit["href"]]
        self.assertGreater(len(in_text), 0)
        self.assertEqual(in_text[0]["marked"].lower(), phrase)
        self.driver.find_element("css selector", f'#results a[href="{in_text[0]["href"]}"]').click()
        row = target_row(self.driver)
        self.assertIn(phrase.split()[0], row["text"].lower())
        self.assertTrue(row["inView"], row)

    def test_a_word_is_found_in_its_british_and_american_spellings_alike(self):
        for british, american in [("colours", "colors"), ("grey", "gray"), ("centre", "center")]:
            with self.subTest(word=british):
                found = [hit["href"] for hit in self.search(british)]
                self.assertGreater(len(found), 0)
                self.assertEqual([hit["href"] for hit in self.search(american)], found)

    def test_an_entrys_text_is_its_content_files_characters_through_the_code_page(self):
        self.open(ENTRY["page"])
        expected = "".join(
            "".join(CODE_PAGE_437[row[2 * cell]] for cell in range(80)) + "\n"
            for row in content_rows(ENTRY["file"])
        )
        shown = self.driver.execute_script('return document.querySelector("pre.art").textContent')
        self.assertEqual(shown, expected)

    def test_an_entry_is_set_in_the_adapters_font_nine_by_sixteen_pixels_a_cell(self):
        self.open(ENTRY["page"])
        faces = self.driver.execute_async_script(
            """
            const done = arguments[0];
            document.fonts.load('16px "vel3 VGA"', "A").then(
              (faces) => done(faces.map((face) => face.status)), (error) => done(String(error)));
            """
        )
        self.assertEqual(faces, ["loaded"])
        size = self.driver.execute_script(
            'const box = document.querySelector("pre.art").getBoundingClientRect();'
            "return [box.width, box.height]"
        )
        self.assertEqual(size, [80 * 9, 16 * len(content_rows(ENTRY["file"]))])

    def test_every_cell_of_an_entry_has_its_attributes_colours(self):
        self.open(ENTRY["page"])
        expected = [
            [VGA_COLOURS[row[2 * cell + 1] & 0x0F], VGA_COLOURS[(row[2 * cell + 1] >> 4) & 0x07]]
            for row in content_rows(ENTRY["file"])
            for cell in range(80)
        ]
        self.assertEqual(self.driver.execute_script(ART_CELL_COLOURS), expected)

    def test_the_entrys_reader_link_opens_the_reader_at_the_entry(self):
        screens = browser.ScreenMatcher(
            {"entry": browser.native_screen(ENTRY["keys"], self.scratch)}, self.scratch
        )
        self.open(ENTRY["page"])
        self.driver.find_element("css selector", f'a[href="reader/index.html#{ENTRY["address"]}"]').click()
        browser.wait_until(self.driver, "return Boolean(window.vel3 && window.vel3.frame)")
        screens.install(self.driver)
        screens.wait_for(self.driver, "entry")
        likeness = self.driver.execute_script('return window.screensForTest.likeness("entry")')
        self.measurements["readerAtEntryLikeness"] = likeness
        self.assertEqual(likeness, 1)

    def test_axe_finds_no_serious_fault_but_the_arts_own_dim_colours_and_none_when_readable(self):
        if self.axe is None:
            self.skipTest("axe-core is not installed: npm could not reach its registry")
        for name in AXE_PAGES:
            with self.subTest(page=name):
                self.open(name)
                magazine = self.serious_violations()
                outside_art = [
                    violation
                    for violation in magazine
                    if violation["id"] != "color-contrast"
                    or any(not node["inArt"] for node in violation["nodes"])
                ]
                self.assertEqual(outside_art, [])
                if name == "index.html":
                    self.assertEqual(magazine, [])
                    continue
                self.driver.find_element("id", "look").click()
                self.assertEqual(
                    self.driver.find_element("id", "look").get_attribute("aria-pressed"), "true"
                )
                self.assertEqual(self.serious_violations(), [])
                self.driver.find_element("id", "look").click()

    def test_an_entry_on_a_phone_390_pixels_wide_fits_all_80_columns_without_scrolling_sideways(self):
        browser.emulate_phone(self.driver, 390, 844)
        try:
            for name in [ENTRY["page"], KILNBORN_PAGE]:
                with self.subTest(page=name):
                    self.open(name)
                    widths = self.driver.execute_script(
                        """
                        const art = document.querySelector("pre.art");
                        return [document.documentElement.scrollWidth, innerWidth,
                                art.scrollWidth, art.parentElement.clientWidth];
                        """
                    )
                    self.measurements[f"phoneWidths {name}"] = widths
                    page_width, window_width, art_width, frame_width = widths
                    self.assertLessEqual(page_width, window_width)
                    self.assertLessEqual(art_width, frame_width)
        finally:
            self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
            self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})

    def test_readable_colours_change_this_pages_text_and_go_on_only_when_kept(self):
        self.open(ENTRY["page"])
        self.driver.execute_script("localStorage.clear()")
        self.open(ENTRY["page"])
        self.driver.find_element("id", "look").click()
        self.assertIn("readable", self.driver.execute_script("return document.documentElement.className"))
        self.open("arti-5.html")
        self.assertEqual(self.driver.find_element("id", "look").get_attribute("aria-pressed"), "false")
        self.driver.find_element("id", "look").click()
        self.driver.find_element("id", "look-kept").click()
        self.open(ENTRY["page"])
        self.assertEqual(self.driver.find_element("id", "look").get_attribute("aria-pressed"), "true")
        # Dark red stays dark red in the picture of the Kilnborn logo.
        self.open(KILNBORN_PAGE)
        reds = self.driver.execute_script(
            'return [...document.querySelectorAll("pre.art .f4")].map((span) => getComputedStyle(span).color)'
        )
        self.assertGreater(len(reds), 0)
        self.assertEqual(set(reds), {VGA_COLOURS[4]})
        self.driver.execute_script("localStorage.clear()")

    def test_the_site_with_the_reader_is_at_most_1_5_mb_gzipped(self):
        gzipped = 0
        for folder, _, names in os.walk(self.site):
            for name in names:
                with open(os.path.join(folder, name), "rb") as file:
                    gzipped += len(gzip.compress(file.read(), compresslevel=9))
        self.measurements["siteGzippedBytes"] = gzipped
        self.assertLessEqual(gzipped, MOST_GZIPPED_BYTES)


if __name__ == "__main__":
    unittest.main()
