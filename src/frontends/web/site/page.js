// The page around the reader: it shows the adapter's 720x400 frames on the
// canvas in the shape of the period's 4:3 monitor, hands every keydown to the
// program (which says whether it takes the key), and tells the reader how
// loading goes and when the magazine has ended. Its state is window.vel3.
"use strict";

var Module = (function () {
  const kShape = { width: 720, height: 540 };
  const kCtrl = 1;
  const kAlt = 2;
  const kMeta = 4;

  const canvas = document.getElementById("screen");
  const status = document.getElementById("status");
  const context = canvas.getContext("2d", { alpha: false });
  const encoder = new TextEncoder();
  let picture = null;
  let running = false;
  // Ends the program's wait for a key, while it waits.
  let wakeForKey = null;

  const state = {
    // Frames put on the canvas, and the page's clock when the first one was.
    framesDrawn: 0,
    firstFrameMs: null,
    // Set when the program has ended.
    exitCode: null,
    problem: "",
  };
  window.vel3 = state;

  function setStatus(text) {
    status.textContent = text;
  }

  // The picture is scaled by a whole number of device pixels when one fits,
  // so that every pixel is the same size, and otherwise as large as fits.
  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const room = { width: window.innerWidth * ratio, height: window.innerHeight * ratio };
    const whole = Math.floor(Math.min(room.width / kShape.width, room.height / kShape.height));
    const scale =
      whole >= 1 ? whole : Math.min(room.width / kShape.width, room.height / kShape.height);
    canvas.style.width = (kShape.width * scale) / ratio + "px";
    canvas.style.height = (kShape.height * scale) / ratio + "px";
  }

  function onKeyDown(event) {
    if (!running) return;
    const key = encoder.encode(event.key);
    if (key.length > Module._vel3_page_key_buffer_size()) return;
    Module.HEAPU8.set(key, Module._vel3_page_key_buffer());
    const modifiers =
      (event.ctrlKey ? kCtrl : 0) | (event.altKey ? kAlt : 0) | (event.metaKey ? kMeta : 0);
    if (!Module._vel3_page_key(key.length, modifiers)) return;
    event.preventDefault();
    if (wakeForKey !== null) wakeForKey();
  }

  layout();
  window.addEventListener("resize", layout);
  window.addEventListener("keydown", onKeyDown);

  return {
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
        if (picture === null) picture = context.createImageData(width, height);
        picture.data.set(rgba);
        context.putImageData(picture, 0, 0);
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
