// The end of a reading, in the page's words, outside the picture: "The
// magazine has ended." and a button that reads it again from its title. It
// takes the place of the touch keys, in the room the picture leaves (see
// PictureFit); where there is none, the picture makes room for it.
"use strict";

const ReadingEnd = (() => {
  const kNeeds = { below: 64, beside: 150 };

  const panel = document.createElement("div");
  panel.id = "reading-end";
  panel.setAttribute("role", "status");
  panel.hidden = true;
  const words = document.createElement("p");
  words.textContent = "The magazine has ended.";
  const again = document.createElement("button");
  again.type = "button";
  again.textContent = "Read again";
  panel.append(words, again);

  function install() {
    document.body.appendChild(panel);
    // Again from the title: the address without the entry it may name.
    again.addEventListener("click", () => location.replace(location.pathname + location.search));
  }

  function show() {
    panel.hidden = false;
    again.focus({ preventScroll: true });
  }

  function needs() {
    return panel.hidden ? null : kNeeds;
  }

  function placeIn(rectangle) {
    if (panel.hidden || rectangle === null) return;
    PictureFit.putInto(panel, rectangle);
  }

  return { install, show, needs, placeIn };
})();
