// The reader's keys for fingers: a bar of buttons (Esc, Enter, the arrows Up
// and Down, Page Up, Page Down, Home, End, F1) beside or below the picture, at
// least 46 CSS pixels each way, and a key that opens the touch keyboard. It
// shows on touch screens, in the room the picture leaves (see PictureFit),
// and can be hidden; a small button then brings it back. Whether it is hidden
// is remembered. A button pressed and held repeats its key, as a keyboard does.
"use strict";

const TouchBar = (() => {
  // The page's key names (KeyboardEvent.key), as the reader takes them.
  const kButtons = [
    { area: "esc", key: "Escape", label: "Esc", name: "Escape" },
    { area: "enter", key: "Enter", label: "Enter", name: "Enter" },
    { area: "up", key: "ArrowUp", label: "\u2191", name: "Up" },
    { area: "down", key: "ArrowDown", label: "\u2193", name: "Down" },
    { area: "pgup", key: "PageUp", label: "PgUp", name: "Page Up" },
    { area: "pgdn", key: "PageDown", label: "PgDn", name: "Page Down" },
    { area: "home", key: "Home", label: "Home", name: "Home" },
    { area: "end", key: "End", label: "End", name: "End" },
    { area: "f1", key: "F1", label: "F1", name: "F1, help" },
  ];
  // The least room the bar takes: two rows below the picture, three columns
  // beside it (see panels.css).
  const kNeeds = { below: 104, beside: 154 };
  const kRepeatDelayMs = 500;
  const kRepeatIntervalMs = 120;
  const kHiddenSetting = "vel3.touchKeysHidden";

  let deliverKey = () => {};
  let relayout = () => {};
  let onTouchScreen = false;
  let hidden = readHidden();
  let ended = false;
  let repeatTimer = null;

  const bar = document.createElement("div");
  bar.id = "touch-bar";
  bar.setAttribute("role", "toolbar");
  bar.setAttribute("aria-label", "The reader's keys");
  const showButton = document.createElement("button");
  showButton.id = "touch-bar-show";
  showButton.type = "button";
  showButton.textContent = "Keys";
  showButton.setAttribute("aria-label", "Show the reader's keys");

  function readHidden() {
    try {
      return window.localStorage.getItem(kHiddenSetting) === "1";
    } catch {
      return false;
    }
  }

  function setHidden(value) {
    hidden = value;
    try {
      window.localStorage.setItem(kHiddenSetting, value ? "1" : "0");
    } catch {
      // A page that may not store anything forgets it on reload.
    }
    update();
    relayout();
  }

  function stopRepeat() {
    if (repeatTimer !== null) clearTimeout(repeatTimer);
    repeatTimer = null;
  }

  function button(area, label, name) {
    const element = document.createElement("button");
    element.type = "button";
    element.className = "touch-key";
    element.style.gridArea = area;
    element.textContent = label;
    element.setAttribute("aria-label", name);
    bar.appendChild(element);
    return element;
  }

  for (const { area, key, label, name } of kButtons) {
    const element = button(area, label, name);
    // Pressed by a finger or a mouse, the key goes at once and repeats while
    // held; the button takes no focus, so that the keyboard's keys stay the
    // reader's.
    element.addEventListener("pointerdown", (event) => {
      event.preventDefault();
      stopRepeat();
      deliverKey(key);
      const repeat = () => {
        deliverKey(key);
        repeatTimer = setTimeout(repeat, kRepeatIntervalMs);
      };
      repeatTimer = setTimeout(repeat, kRepeatDelayMs);
    });
    for (const type of ["pointerup", "pointercancel", "pointerleave"]) {
      element.addEventListener(type, stopRepeat);
    }
    // Pressed from the keyboard or by assistive technology (no pointer).
    element.addEventListener("click", (event) => {
      if (event.detail === 0) deliverKey(key);
    });
  }

  const typeButton = button("type", "\u2328", "Open the touch keyboard");
  const hideButton = button("hide", "Hide", "Hide the reader's keys");
  hideButton.classList.add("touch-bar-hide");

  function update() {
    const shown = onTouchScreen && !ended;
    bar.hidden = !shown || hidden;
    showButton.hidden = !shown || !hidden;
  }

  // `options.deliver(key)` hands a key to the reader; `options.relayout()`
  // places the picture again when the bar shows or hides; `options.typeInto`
  // is the text field a touch keyboard types into.
  function install(options) {
    deliverKey = options.deliver;
    relayout = options.relayout;
    typeButton.addEventListener("pointerdown", (event) => event.preventDefault());
    typeButton.addEventListener("click", () => options.typeInto.focus());
    hideButton.addEventListener("click", () => setHidden(true));
    showButton.addEventListener("click", () => setHidden(false));
    document.body.appendChild(bar);
    document.body.appendChild(showButton);
    const coarse = window.matchMedia("(any-pointer: coarse)");
    onTouchScreen = coarse.matches || navigator.maxTouchPoints > 0;
    coarse.addEventListener("change", () => {
      onTouchScreen = onTouchScreen || coarse.matches;
      update();
      relayout();
    });
    // A screen that says nothing of touch until it is touched.
    window.addEventListener(
      "pointerdown",
      (event) => {
        if (event.pointerType === "touch" && !onTouchScreen) {
          onTouchScreen = true;
          update();
          relayout();
        }
      },
      true,
    );
    update();
  }

  // The room the bar needs beside the picture, or null while it is not shown.
  function needs() {
    return bar.hidden ? null : kNeeds;
  }

  // Puts the bar into `rectangle` (CSS pixels): in two rows when it is wider
  // than tall, in three columns otherwise.
  function placeIn(rectangle) {
    if (bar.hidden || rectangle === null) return;
    PictureFit.putInto(bar, rectangle);
    const wide = rectangle.width >= rectangle.height;
    bar.classList.toggle("wide", wide);
    bar.classList.toggle("tall", !wide);
  }

  // The reading has ended: no keys are taken any more.
  function end() {
    ended = true;
    stopRepeat();
    update();
  }

  return { install, needs, placeIn, end };
})();
