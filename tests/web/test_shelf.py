"""A shelf of two small issues (vel3-pack site over both sources, with the
web reader), in headless Chromium over a server: every link of every page
resolves and every picture loads, catalogue.json parses and lists both
issues, a phrase in quotes finds exactly the entries of either issue that
hold it and its link opens at the row, axe-core finds nothing serious on the
shelf's contents, an entry and an author page, and screenshots of the
contents and an entry page are kept (VEL3_WEB_SCREENSHOTS)."""

import json
import os
import shutil
import subprocess
import tempfile
import unittest
import urllib.parse

import browser
from test_other_issue import SECTIONS
from test_site import AXE_RUN, axe_script, pages_holding, target_row

# Two issues, each with a few short sources of its own. The phrase stands in
# one source of each; a third has its words apart.
PHRASE = "the ferry late again"
ISSUES = {
    "The Harbour Quarterly": {
        "harbour.txt": "|15Harbour lights\n\n|07Lanterns along the quay, and the ferry late again.\n",
        "tide.txt": "|11Tide tables\n|03High water at six, low water at noon.\n",
        "noise.txt": "|12Line noise\n|07Three boards went quiet this winter.\n",
    },
    "The Tideline Review": {
        "pier.txt": "|14On the pier\n|07Rain on the boards, and the ferry\n|07late again: nobody minded.\n",
        "apart.txt": "|10Timetables\n|02Again the ferry ran late, and the harbour waited.\n",
        "gulls.txt": "|13Gulls\n|07The gulls took the bread.\n",
    },
}


def manifest(title, sources, number):
    names = sorted(sources)
    lines = [f'title = "{title}"']
    for key, total in SECTIONS:
        lines += ["", "[[section]]", f'key = "{key}"']
        for item in range(1, total + 1):
            lines += [
                "", "[[section.entry]]", f'title = "{key} piece {item}"',
                f'author = "writer {(item + number) % 5}"',
                f'description = "the {key} section, piece {item}"',
                f'source = "{names[item % len(names)]}"',
            ]
    return "\n".join(lines) + "\n"


def write_source(folder, title, sources, number):
    os.makedirs(folder)
    for name, text in sources.items():
        with open(os.path.join(folder, name), "w", encoding="utf-8") as file:
            file.write(text)
    with open(os.path.join(folder, "issue.toml"), "w", encoding="utf-8") as file:
        file.write(manifest(title, sources, number))


# Per page its links and pictures, each picture made to load now.
PAGE_PARTS = """
const done = arguments[0];
const links = [...document.querySelectorAll("a[href]")].map((link) => link.href);
Promise.all([...document.images].map((image) => {
  image.loading = "eager";
  return image.decode().then(() => [image.src, image.naturalWidth > 0],
                             () => [image.src, false]);
})).then((pictures) => done({links, pictures}));
"""


class AShelfOfTwoIssues(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="vel3-shelf-")
        sources = []
        for number, (title, files) in enumerate(ISSUES.items()):
            source = os.path.join(cls.scratch, f"source-{number}")
            write_source(source, title, files, number)
            sources.append(source)
        cls.site = os.path.join(cls.scratch, "shelf")
        subprocess.run(
            [browser.required_environment("VEL3_PACK"), "site", *sources, cls.site,
             "--title", "Harbour papers", "--reader", browser.required_environment("VEL3_SITE")],
            check=True, capture_output=True,
        )
        cls.axe = axe_script()
        cls.measurements = {}
        cls.server = browser.SiteServer(cls.site)
        cls.driver = browser.launch_browser()

    @classmethod
    def tearDownClass(cls):
        browser.close_browser(cls.driver, cls.server)
        print(f"shelf measurements: {cls.measurements}")
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def setUp(self):
        browser.start_afresh(self.driver, self.server.url)

    def open(self, name):
        self.driver.get(self.server.url + name)

    def catalogue(self):
        with open(os.path.join(self.site, "catalogue.json"), encoding="utf-8") as file:
            return json.load(file)

    def test_the_catalogue_lists_both_issues_their_entries_and_files(self):
        catalogue = self.catalogue()
        self.assertEqual([issue["title"] for issue in catalogue["issues"]], list(ISSUES))
        for issue in catalogue["issues"]:
            self.assertEqual(len(issue["entries"]), sum(total for _, total in SECTIONS))
            for entry in issue["entries"]:
                for name in [entry["page"], *entry["files"].values()]:
                    self.assertTrue(os.path.isfile(os.path.join(self.site, name)), name)
        self.assertEqual(len(catalogue["authors"]), 5)

    def test_every_link_resolves_and_every_picture_loads(self):
        """Every page of the shelf but the reader's own, from its contents on."""
        seen, waiting, broken, pictures = set(), ["index.html"], [], 0
        top = self.server.url
        while waiting:
            name = waiting.pop()
            if name in seen:
                continue
            seen.add(name)
            self.open(name)
            parts = self.driver.execute_async_script(PAGE_PARTS)
            for source, loaded in parts["pictures"]:
                pictures += 1
                if not loaded:
                    broken.append(f"{name}: picture {source}")
            for link in parts["links"]:
                if not link.startswith(top):
                    broken.append(f"{name}: {link} leaves the site")
                    continue
                address = urllib.parse.urlsplit(link[len(top):])
                path = urllib.parse.unquote(address.path)
                file = os.path.join(self.site, path)
                if not os.path.isfile(file):
                    broken.append(f"{name}: {link}")
                    continue
                if address.fragment and path.endswith(".html") and "reader/" not in path:
                    with open(file, encoding="utf-8") as opened:
                        if f'id="{address.fragment}"' not in opened.read():
                            broken.append(f"{name}: {link} (no such anchor)")
                if path.endswith(".html") and "reader/" not in path:
                    waiting.append(path)
        self.measurements["pagesVisited"] = len(seen)
        self.measurements["picturesLoaded"] = pictures
        self.assertEqual(broken, [])
        self.assertGreater(len(seen), 100)

    def test_a_phrase_search_across_the_shelf_finds_exactly_its_entries_and_opens_at_the_row(self):
        self.open("index.html")
        self.driver.find_element("id", "words").send_keys(f'"{PHRASE}"')
        hrefs = browser.wait_until(
            self.driver,
            """
            if (!document.getElementById("found").textContent) return false;
            return [...document.querySelectorAll("#results a")].map((link) => link.getAttribute("href"));
            """,
        )
        pages = {href.split("#")[0] for href in hrefs}
        expected = pages_holding(self.site, PHRASE)
        self.assertEqual(pages, expected)
        self.assertEqual({page.split("/")[0] for page in pages},
                         {issue["folder"] for issue in self.catalogue()["issues"]})
        # The Tideline Review's phrase runs from one row on to the next; the
        # source with its words apart is not found.
        apart = [entry["page"] for issue in self.catalogue()["issues"] for entry in issue["entries"]
                 if entry["title"] == "arti piece 3" and issue["title"] == "The Tideline Review"]
        self.assertNotIn(apart[0], pages)
        self.driver.find_element("css selector", f'#results a[href="{hrefs[0]}"]').click()
        row = target_row(self.driver)
        self.assertIn("ferry", row["text"])
        self.assertTrue(row["inView"], row)

    def test_axe_finds_nothing_serious_on_the_contents_an_entry_and_an_author_page(self):
        if self.axe is None:
            self.skipTest("axe-core is not installed: npm could not reach its registry")
        catalogue = self.catalogue()
        pages = ["index.html", catalogue["issues"][1]["entries"][20]["page"],
                 catalogue["authors"][0]["page"]]
        for name in pages:
            with self.subTest(page=name):
                self.open(name)
                self.driver.execute_script(self.axe)
                violations = self.driver.execute_async_script(AXE_RUN)
                self.assertIsInstance(violations, list, violations)
                outside_art = [
                    violation for violation in violations
                    if violation["id"] != "color-contrast"
                    or any(not node["inArt"] for node in violation["nodes"])
                ]
                self.assertEqual(outside_art, [])

    def test_screenshots_of_the_contents_and_an_entry(self):
        folder = os.environ.get("VEL3_WEB_SCREENSHOTS")
        if not folder:
            self.skipTest("VEL3_WEB_SCREENSHOTS names no folder")
        os.makedirs(folder, exist_ok=True)
        browser.set_viewport(self.driver, 1000, 1400)
        try:
            catalogue = self.catalogue()
            first = catalogue["issues"][0]
            for name, page in [("shelf-contents", "index.html"),
                               ("issue-contents", first["contents"]),
                               ("entry", first["entries"][3]["page"]),
                               ("author", catalogue["authors"][0]["page"])]:
                self.open(page)
                self.driver.execute_async_script(PAGE_PARTS)
                self.driver.save_screenshot(os.path.join(folder, f"shelf-{name}.png"))
        finally:
            self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})


if __name__ == "__main__":
    unittest.main()
