// The page around the reader: it shows the adapter's 720x400 frames on the
// canvas as the largest rectangle in the shape of the period's 4:3 monitor
// that fits the page, hands every keydown to the program (which says whether
// it takes the key), switches to fullscreen and back, and tells the reader how
// loading goes and when the magazine has ended. Its state is window.vel3.
"use strict";

var Module = (function () {
  const kFrame = { width: 720, height: 400 };
  const kShape = { width: 4, height: 3 };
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
  frame.width = kFrame.width;
  frame.height = kFrame.height;
  const frameContext = frame.getContext("2d", { alpha: false });
  // The frame enlarged by whole numbers, pixel for pixel.
  const enlarged = document.createElement("canvas");
  const enlargedContext = enlarged.getContext("2d", { alpha: false });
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

  // The largest 4:3 rectangle that fits the page, centred, in device pixels.
  function fittedRectangle(room) {
    const byWidth = Math.floor((room.width * kShape.height) / kShape.width);
    const size =
      byWidth <= room.height
        ? { width: room.width, height: byWidth }
        : { width: Math.floor((room.height * kShape.width) / kShape.height), height: room.height };
    return {
      x: Math.floor((room.width - size.width) / 2),
      y: Math.floor((room.height - size.height) / 2),
      ...size,
    };
  }

  // The picture fills the canvas in two steps: enlarged by the largest whole
  // number that fits each way, pixel for pixel, then linearly the rest of the
  // way, so that every dot and scan line is the same size to within one
  // device pixel and an edge is at most one device pixel soft. A canvas
  // smaller than the frame takes the browser's best reduction instead, which
  // averages every dot column and scan line into the result.
  function paint() {
    const width = canvas.width;
    const height = canvas.height;
    const across = Math.max(1, Math.floor(width / kFrame.width));
    const down = Math.max(1, Math.floor(height / kFrame.height));
    let source = frame;
    if (across > 1 || down > 1) {
      if (enlarged.width !== kFrame.width * across || enlarged.height !== kFrame.height * down) {
        enlarged.width = kFrame.width * across;
        enlarged.height = kFrame.height * down;
      }
      enlargedContext.imageSmoothingEnabled = false;
      enlargedContext.drawImage(frame, 0, 0, enlarged.width, enlarged.height);
      source = enlarged;
    }
    const reduces = width < source.width || height < source.height;
    context.imageSmoothingEnabled = true;
    context.imageSmoothingQuality = reduces ? "high" : "low";
    context.drawImage(source, 0, 0, width, height);
  }

  function setCanvasSize(width, height) {
    if (canvas.width === width && canvas.height === height) return;
    canvas.width = width;
    canvas.height = height;
    paint();
  }

  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const room = {
      width: Math.round(window.innerWidth * ratio),
      height: Math.round(window.innerHeight * ratio),
    };
    const fitted = fittedRectangle(room);
    canvas.style.left = fitted.x / ratio + "px";
    canvas.style.top = fitted.y / ratio + "px";
    canvas.style.width = fitted.width / ratio + "px";
    canvas.style.height = fitted.height / ratio + "px";
    setCanvasSize(fitted.width, fitted.height);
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
    const modifiers =
      (event.ctrlKey ? kCtrl : 0) | (event.altKey ? kAlt : 0) | (event.metaKey ? kMeta : 0);
    keyDownTaken = deliver(event.key, modifiers);
    if (keyDownTaken) event.preventDefault();
  }

  // A touch keyboard opens over the text field on the picture. Its arrows and
  // Enter arrive as keydowns; many give the characters only as typed text.
  function onTouchInput(event) {
    if (running && !keyDownTaken && event.inputType === "insertText" && event.data) {
      for (const character of event.data) deliver(character, 0);
    }
    touchKeys.value = "";
  }

  layout();
  window.addEventListener("resize", layout);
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
      ended(exitCode, problem) {
        running = false;
        state.exitCode = exitCode;
        state.problem = problem;
        setStatus(
          problem
            ? "The magazine stopped: " + problem
            : "The magazine has ended (exit code " + exitCode + "). Reload the page to read it again.",
        );
      },
    },
  };
})();
