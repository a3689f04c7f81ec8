"""Keys from a touch keyboard in headless Chromium. A tap on the picture
focuses the page's invisible text field, which opens the keyboard; its arrows
and Enter arrive as keydowns, as a hardware keyboard's do, and many give the
characters typed only as text put into the field, which the page hands to the
reader once each."""

import unittest

import browser

# Types as a touch keyboard does: a keydown of `key`, then `text` put into
# the field. Returns whether the keydown was kept from the browser, what the
# field holds afterwards, and the keys the page handed to the reader, by their
# names or characters.
TOUCH_TYPE = """
const [key, text] = arguments;
// The first call binds the name to the program's function for good, which
// would replace the spy: an empty key, which the reader does not take.
Module._vel3_page_key(0, 0);
const take = Module._vel3_page_key;
const handed = [];
Module._vel3_page_key = (length, modifiers) => {
  const start = Module._vel3_page_key_buffer();
  handed.push(new TextDecoder().decode(Module.HEAPU8.slice(start, start + length)));
  return take(length, modifiers);
};
const field = document.getElementById("touch-keys");
field.focus();
const down = new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true });
field.dispatchEvent(down);
if (text) {
  field.value += text;
  field.dispatchEvent(new InputEvent("input", { inputType: "insertText", data: text, bubbles: true }));
}
Module._vel3_page_key = take;
return { kept: down.defaultPrevented, left: field.value, handed };
"""


class TouchKeyboard(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = browser.SiteServer(browser.required_environment("VEL3_SITE"))
        cls.driver = browser.launch_browser(390, 844)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.close()

    def setUp(self):
        # A page of its own for each test: the keys another typed have moved
        # its reader on.
        browser.start_afresh(self.driver, self.server.url)
        self.driver.get(self.server.url)
        browser.wait_until(self.driver, "return window.vel3 && window.vel3.framesDrawn > 0")

    def touch_type(self, key, text):
        return self.driver.execute_script(TOUCH_TYPE, key, text)

    def test_text_typed_without_a_key_reaches_the_reader_character_by_character(self):
        typed = self.touch_type("Unidentified", "ab")
        self.assertEqual(typed, {"kept": False, "left": "", "handed": ["Unidentified", "a", "b"]})

    def test_a_key_with_its_text_reaches_the_reader_once(self):
        self.assertEqual(self.touch_type("x", "x"), {"kept": True, "left": "", "handed": ["x"]})

    def test_the_arrows_and_enter_are_keys(self):
        for key in ["ArrowDown", "ArrowUp", "ArrowLeft", "ArrowRight", "Enter"]:
            with self.subTest(key=key):
                self.assertEqual(self.touch_type(key, ""), {"kept": True, "left": "", "handed": [key]})


if __name__ == "__main__":
    unittest.main()
