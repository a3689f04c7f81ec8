// The screen's words beside the picture, for assistive technology and for
// anyone who would rather read text: every line of words the screen shows
// (the cells' own characters, drawing left out; see src/machine/screen_text.h),
// and, in a polite live region, what a key's result brought that is new. The
// program tells the page only when a key's result has settled, so that the
// title's scroller, the list's spinner and the label animation announce
// nothing. The words are out of sight until the "Text" button shows them as a
// pane over the page.
"use strict";

const ScreenText = (() => {
  const pane = document.createElement("section");
  pane.id = "screen-text";
  pane.setAttribute("aria-label", "The screen's words");
  pane.className = "out-of-sight";
  const lines = document.createElement("div");
  lines.id = "screen-lines";
  const news = document.createElement("div");
  news.id = "screen-news";
  news.setAttribute("aria-live", "polite");
  news.className = "out-of-sight";
  const toggle = document.createElement("button");
  toggle.id = "screen-text-toggle";
  toggle.type = "button";
  toggle.textContent = "Text";
  toggle.title = "Show the screen's words as text";
  toggle.setAttribute("aria-pressed", "false");
  toggle.setAttribute("aria-controls", pane.id);
  pane.append(lines);

  // What was announced, oldest first (the browser tests read it).
  const announced = [];

  function install() {
    document.body.append(pane, news, toggle);
    toggle.addEventListener("click", () => {
      const shown = pane.classList.toggle("out-of-sight") === false;
      toggle.setAttribute("aria-pressed", String(shown));
    });
  }

  function paragraphs(text) {
    return text === "" ? [] : text.split("\n").map((line) => {
      const paragraph = document.createElement("p");
      paragraph.textContent = line;
      return paragraph;
    });
  }

  // `screen`: every line of words, `fresh`: those new since the last time,
  // each a line of text.
  function tell(screen, fresh) {
    lines.replaceChildren(...paragraphs(screen));
    if (fresh === "") return;
    news.replaceChildren(...paragraphs(fresh));
    announced.push(fresh);
  }

  return { install, tell, announced };
})();
