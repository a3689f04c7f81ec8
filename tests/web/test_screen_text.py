"""The screen's words as assistive technology reads them in Chromium: the
accessibility tree (the DevTools protocol's Accessibility domain) holds the
text of the screen shown, a key's result is announced once in the page's
polite live region, and what the magazine animates by itself (the title's
scroller) announces nothing."""

import time
import unittest

import browser

# The editorial, the first entry of the first section.
EDITORIAL = "#intro/1"
FIRST_SENTENCE = "It was a cold winter on the boards."
# The first line of its second page.
NEXT_PAGE = "the files themselves. Mossgrave has written the long history of the Salt"
# Words of the title's scroller.
SCROLLER_WORDS = "take a look inside"
QUIET_S = 5


def accessibility_tree(driver):
    return driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]


def names_below(nodes, node):
    """The names of `node` and every node below it, in the tree's order."""
    by_id = {each["nodeId"]: each for each in nodes}
    names = []
    waiting = [node]
    while waiting:
        current = waiting.pop(0)
        name = current.get("name", {}).get("value")
        if name:
            names.append(name)
        waiting[:0] = [by_id[child] for child in current.get("childIds", []) if child in by_id]
    return names


def live_region_text(nodes):
    """The text the polite live region holds, as the tree reads it."""
    for node in nodes:
        for property in node.get("properties", []):
            if property["name"] == "live" and property["value"].get("value") == "polite":
                return "\n".join(names_below(nodes, node))
    return ""


def announcements(driver):
    return driver.execute_script("return ScreenText.announced.slice()")


class TheScreensWords(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = browser.SiteServer(browser.required_environment("VEL3_SITE"))
        cls.driver = browser.launch_browser()
        cls.driver.execute_cdp_cmd("Accessibility.enable", {})

    @classmethod
    def tearDownClass(cls):
        browser.close_browser(cls.driver, cls.server)

    def setUp(self):
        browser.start_afresh(self.driver, self.server.url)

    def test_an_articles_page_is_in_the_tree_and_the_next_is_announced_once(self):
        self.driver.get(self.server.url + "index.html" + EDITORIAL)
        browser.wait_until(self.driver, "return ScreenText.announced.length >= 1")
        names = "\n".join(
            node.get("name", {}).get("value", "") for node in accessibility_tree(self.driver)
        )
        self.assertIn(FIRST_SENTENCE, names)

        browser.press(self.driver, "PageDown")
        browser.wait_until(self.driver, "return ScreenText.announced.length >= 2")
        time.sleep(2)
        told = announcements(self.driver)
        self.assertEqual(len(told), 2, told)
        self.assertEqual(sum(NEXT_PAGE in each for each in told), 1, told)
        self.assertNotIn(FIRST_SENTENCE, told[1])
        self.assertIn(NEXT_PAGE, live_region_text(accessibility_tree(self.driver)))

    def test_the_titles_scroller_announces_nothing(self):
        self.driver.get(self.server.url + "index.html")
        browser.wait_until(self.driver, "return ScreenText.announced.length >= 1")
        time.sleep(QUIET_S)
        told = announcements(self.driver)
        self.assertEqual(len(told), 1, told)
        self.assertNotIn(SCROLLER_WORDS, told[0])
        self.assertIn("logo by m0thlanternix", told[0])


if __name__ == "__main__":
    unittest.main()
