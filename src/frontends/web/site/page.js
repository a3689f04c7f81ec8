// The page around the reader: it shows the adapter's 720x400 frames on the
// canvas as the largest rectangle in the shape of the period's 4:3 monitor
// that fits the page (PictureFit), hands every keydown to the program (which
// says whether it takes the key), and the keys of the touch bar, of swipes,
// taps, clicks and the wheel (TouchBar, PointerInput), switches to fullscreen
// and back, and tells the reader how loading goes (a first hint of the keys
// with it, KeyHint) and when the magazine has ended (ReadingEnd), and gives
// the screen's words to assistive technology (ScreenText). Its state is
// window.vel3.
var Module = (function () {
  const kCtrl = 1;
  const kAlt = 2;
  const kMeta = 4;

  const canvas = document.getElementById("screen");
  const status = document.getElementById("status");
  const fullscreenButton = document.getElementById("fullscreen");
  const touchKeys = document.getElementById("touch-keys");
  const context = canvas.getContext("2d", { alpha: false });
  const encoder = new TextEncoder();
  // The adapter's last frame at its own size, drawn again whenever the page
  // changes size.
  const frame = document.createElement("canvas");
  frame.width = PictureFit.frameSize.width;
  frame.height = PictureFit.frameSize.height;
  const frameContext = frame.getContext("2d", { alpha: false });
  // The frame enlarged by whole numbers, pixel for pixel.
  const enlarged = document.createElement("canvas");
  let picture = null;
  let running = false;
  // The last keydown was a key the program took, so the text it types is not
  // handed over a second time.
  let keyDownTaken = false;
  // Ends the program's wait for a key, while it waits.
  let wakeForKey = null;

  const state = {
    // Frames put on the canvas, and the page's clock when the first one was.
    framesDrawn: 0,
    firstFrameMs: null,
    // Set when the program has ended.
    exitCode: null,
    problem: "",
    // The adapter's last frame, 720x400.
    frame,
  };
  window.vel3 = state;

  function setStatus(text) {
    status.textContent = text;
  }

  function paint() {
    PictureFit.paint(context, frame, enlarged);
  }

  function setCanvasSize(width, height) {
    if (canvas.width === width && canvas.height === height) return;
    canvas.width = width;
    canvas.height = height;
    paint();
  }

  // The picture's place on the page, in CSS pixels.
  let pictureOnPage = { x: 0, y: 0, width: 0, height: 0 };

  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const room = PictureFit.room();
    const placed = PictureFit.place(room, ratio, ReadingEnd.needs() ?? TouchBar.needs());
    pictureOnPage = PictureFit.inCss(placed.picture, ratio);
    PictureFit.putInto(canvas, pictureOnPage);
    setCanvasSize(placed.picture.width, placed.picture.height);
    TouchBar.placeIn(placed.panel);
    ReadingEnd.placeIn(placed.panel);
    KeyHint.place(pictureOnPage, room);
    watchPixelRatio(ratio);
  }

  // A page moved to a screen of another pixel density, or zoomed, gets no
  // resize event everywhere.
  let pixelRatioQuery = null;
  function watchPixelRatio(ratio) {
    pixelRatioQuery?.removeEventListener("change", layout);
    pixelRatioQuery = window.matchMedia(`(resolution: ${ratio}dppx)`);
    pixelRatioQuery.addEventListener("change", layout);
  }

  // Where the browser places the canvas on device pixels can differ from the
  // layout by a pixel; the canvas then takes the size it is really shown at,
  // so that the browser does not scale it again. (A browser emulating a pixel
  // ratio reports the size unscaled, which is no such correction.)
  if (typeof ResizeObserver === "function") {
    new ResizeObserver((entries) => {
      const box = entries[0].devicePixelContentBoxSize?.[0];
      if (
        box &&
        Math.abs(box.inlineSize - canvas.width) <= 1 &&
        Math.abs(box.blockSize - canvas.height) <= 1
      ) {
        setCanvasSize(box.inlineSize, box.blockSize);
      }
    }).observe(canvas, { box: "device-pixel-content-box" });
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
      return;
    }
    document.documentElement
      .requestFullscreen({ navigationUI: "hide" })
      .then(() => {
        // Where the browser allows it, Esc is the magazine's key in
        // fullscreen too; holding it leaves fullscreen.
        navigator.keyboard?.lock?.(["Escape"]).catch(() => {});
      })
      .catch(() => {});
  }

  function isFullscreenKey(event) {
    return (
      (event.key === "F11" && !event.ctrlKey && !event.altKey && !event.metaKey) ||
      (event.key === "Enter" && event.altKey && !event.ctrlKey && !event.metaKey)
    );
  }

  // Hands the key to the program; true when the program takes it.
  function deliver(key, modifiers) {
    const bytes = encoder.encode(key);
    if (bytes.length > Module._vel3_page_key_buffer_size()) return false;
    Module.HEAPU8.set(bytes, Module._vel3_page_key_buffer());
    if (!Module._vel3_page_key(bytes.length, modifiers)) return false;
    if (wakeForKey !== null) wakeForKey();
    KeyHint.dismiss();
    return true;
  }

  function onKeyDown(event) {
    keyDownTaken = false;
    if (isFullscreenKey(event)) {
      event.preventDefault();
      if (!event.repeat) toggleFullscreen();
      return;
    }
    if (!running) return;
    // A button of the page's own, reached with Tab, is pressed by its keys.
    if (event.target instanceof HTMLButtonElement && (event.key === "Enter" || event.key === " ")) {
      return;
    }
    const modifiers =
      (event.ctrlKey ? kCtrl : 0) | (event.altKey ? kAlt : 0) | (event.metaKey ? kMeta : 0);
    keyDownTaken = deliver(event.key, modifiers);
    if (keyDownTaken) {
      event.preventDefault();
      PointerInput.guardBack();
    }
  }

  // A touch keyboard opens for the text field when the touch bar's keyboard
  // key focuses it. Its arrows and Enter arrive as keydowns; many give the
  // characters only as typed text.
  function onTouchInput(event) {
    if (running && !keyDownTaken && event.inputType === "insertText" && event.data) {
      for (const character of event.data) deliver(character, 0);
    }
    touchKeys.value = "";
  }

  // A key from the touch bar, a swipe, a tap, a click or the wheel.
  function deliverKey(key) {
    if (running) deliver(key, 0);
  }

  function showsArticleViewer() {
    return running && Module._vel3_page_shows_article_viewer() !== 0;
  }

  KeyHint.install();
  TouchBar.install({ deliver: deliverKey, relayout: layout, typeInto: touchKeys });
  PointerInput.install({
    deliver: deliverKey,
    isRunning: () => running,
    pictureHeight: () => pictureOnPage.height,
    showsArticleViewer,
  });
  ReadingEnd.install();
  ScreenText.install();
  layout();
  // The room changes with the window, on rotation, and on a phone when the
  // browser's bars show or hide, which only the visual viewport tells of.
  window.addEventListener("resize", layout);
  window.visualViewport?.addEventListener("resize", layout);
  window.visualViewport?.addEventListener("scroll", layout);
  window.addEventListener("keydown", onKeyDown);
  fullscreenButton.addEventListener("click", () => {
    toggleFullscreen();
    fullscreenButton.blur();
  });
  document.addEventListener("fullscreenchange", () => {
    fullscreenButton.setAttribute("aria-pressed", document.fullscreenElement ? "true" : "false");
  });
  touchKeys.addEventListener("input", onTouchInput);

  return {
    // An address such as #arti/4 opens the reader at that entry.
    arguments: location.hash.length > 1 ? [location.hash.slice(1)] : [],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: (text) => setStatus(text ? "Loading the magazine… " + text : ""),
    onRuntimeInitialized: () => {
      running = true;
      setStatus("");
    },
    onAbort: (what) => {
      running = false;
      state.problem = String(what);
      setStatus("The magazine stopped: " + what);
    },
    vel3Page: {
      keyOrTimeout(timeoutMs) {
        return new Promise((resolve) => {
          const timer = setTimeout(wake, timeoutMs);
          function wake() {
            clearTimeout(timer);
            wakeForKey = null;
            resolve();
          }
          wakeForKey = wake;
        });
      },
      draw(rgba, width, height) {
        if (picture === null) picture = frameContext.createImageData(width, height);
        picture.data.set(rgba);
        frameContext.putImageData(picture, 0, 0);
        paint();
        state.framesDrawn += 1;
        if (state.firstFrameMs === null) state.firstFrameMs = performance.now();
      },
      tell(screen, fresh) {
        ScreenText.tell(screen, fresh);
      },
      ended(exitCode, problem) {
        running = false;
        state.exitCode = exitCode;
        state.problem = problem;
        KeyHint.dismiss();
        TouchBar.end();
        if (problem) {
          setStatus("The magazine stopped: " + problem);
        } else {
          ReadingEnd.show();
        }
        layout();
      },
    },
  };
})();
