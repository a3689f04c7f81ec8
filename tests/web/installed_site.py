"""Reads a site that an installed vel3-pack made (scripts/test-package makes
one in its clean Debian 12 from the installed issue, with the installed
reader) in headless Chromium on this machine: from its folder on disk and
from a server, the contents page's search finds an entry by a word of its
text, and the reader opened at that entry shows the native reader's screen
after the same keys.

    installed_site.py SITE

Needs VEL3_COMMAND, a native vel3, and VEL3_ISSUE, the issue the site was
made of, for the native screen."""

import sys
import tempfile

import browser

# An entry of the bundled issue, a word that only its text has, and the keys
# from the start to it.
ENTRY = {"address": "arti/4", "page": "arti-4.html", "word": "sickly",
         "keys": "Enter Down Enter Down Down Down Enter"}


def read_site(driver, base, screens):
    driver.get(base + "index.html")
    driver.find_element("id", "words").send_keys(ENTRY["word"])
    pages = browser.wait_until(
        driver,
        """
        const links = [...document.querySelectorAll("#results a")];
        return links.length > 0 && links.map((link) => link.getAttribute("href"));
        """,
    )
    # Each result links to the row of the match on the entry's page.
    if [page.split("#")[0] for page in pages] != [ENTRY["page"]]:
        raise AssertionError(f"the search for {ENTRY['word']!r} found {pages}")
    driver.get(base + "reader/index.html#" + ENTRY["address"])
    browser.wait_until(driver, "return Boolean(window.vel3 && window.vel3.framesDrawn > 0)")
    screens.install(driver)
    screens.wait_for(driver, "entry")
    likeness = driver.execute_script('return window.screensForTest.likeness("entry")')
    if likeness != 1:
        raise AssertionError(f"the reader's screen is {likeness:.3f} like the native one")


def main(site):
    scratch = tempfile.mkdtemp(prefix="vel3-installed-site-")
    screens = browser.ScreenMatcher({"entry": browser.native_screen(ENTRY["keys"], scratch)},
                                    scratch)
    server = browser.SiteServer(site)
    driver = browser.launch_browser()
    try:
        for where, base in [("from its folder", f"file://{site}/"), ("from a server", server.url)]:
            read_site(driver, base, screens)
            print(f"installed_site: {where}, the search finds {ENTRY['page']} and the reader "
                  f"shows {ENTRY['address']} as the native reader does")
    finally:
        browser.close_browser(driver, server)


if __name__ == "__main__":
    main(sys.argv[1])
