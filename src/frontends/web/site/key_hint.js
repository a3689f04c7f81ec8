// A short word on the reader's keys, over the page when it opens, for the
// keyboard, the mouse and touch alike; it goes at the first key the reader
// takes, however given. It sits above the picture where the page leaves room
// there, and over the picture's top otherwise.
"use strict";

const KeyHint = (() => {
  const kLines = [
    "Keys: \u2191 \u2193 choose, Enter opens, Esc goes back, PgUp PgDn Home End move through an entry, F1 helps.",
    "Mouse: the wheel moves, a click opens, a right click or Back goes back.",
    "Touch: swipe up or down to move (long for a page), tap to open, or use the reader's keys by the picture.",
  ];

  const hint = document.createElement("div");
  hint.id = "key-hint";
  hint.setAttribute("role", "note");
  for (const line of kLines) {
    const paragraph = document.createElement("p");
    paragraph.textContent = line;
    hint.appendChild(paragraph);
  }
  let picture = null;

  function install() {
    document.body.appendChild(hint);
  }

  function dismiss() {
    hint.hidden = true;
  }

  // Places the hint for the picture at `rectangle` (CSS pixels) in `room`.
  function place(rectangle, room) {
    picture = rectangle;
    if (hint.hidden) return;
    // Over the picture, not over the panels beside it.
    hint.style.maxWidth = Math.max(200, Math.min(picture.width - 16, 640)) + "px";
    const height = hint.offsetHeight;
    const spareAbove = picture.y - room.y;
    const top = spareAbove >= height + 16 ? picture.y - height - 8 : picture.y + 8;
    hint.style.top = top + "px";
    hint.style.left = picture.x + picture.width / 2 + "px";
  }

  return { install, dismiss, place };
})();
