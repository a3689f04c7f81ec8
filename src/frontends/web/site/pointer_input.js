// The reader's keys from a finger and a mouse, anywhere on the page but its
// buttons.
//
// - A swipe up or down is Down or Up, as a page scrolls under the finger; one
//   longer than half the picture's height is Page Down or Page Up.
// - A tap or a click is Enter, which opens what the screen offers; in the
//   article viewer, where Enter would leave the entry, a tap does nothing
//   (the bar's Esc and Enter leave) while a mouse's click still is Enter.
// - The wheel is Up or Down a notch at a time; with a modifier held, or over
//   the article viewer, it is Page Up or Page Down.
// - A right click, and the browser's Back (a mouse's back button, a phone's
//   back gesture), is Esc while the magazine runs; once it has ended, Back
//   leaves the page as usual.
"use strict";

const PointerInput = (() => {
  // A swipe is mostly up or down and at least this long.
  const kShortestSwipePx = 30;
  // Pixels of wheel movement a notch stands for (most mice send 100 a notch,
  // touchpads less, a few at a time).
  const kWheelNotchPx = 100;
  const kWheelLinePx = 33;
  // After a swipe, the click a browser may still send for it is no tap.
  const kClickAfterSwipeMs = 400;

  let options = null;
  let swipe = null;
  let lastPointerType = "mouse";
  let lastSwipeMs = -Infinity;
  let wheelTravelPx = 0;
  let backGuarded = false;
  let guardedAddress = null;

  function onPageControl(target) {
    return target instanceof Element && target.closest("button, textarea, a, input") !== null;
  }

  function onPointerDown(event) {
    lastPointerType = event.pointerType;
    if (event.pointerType !== "touch" || !event.isPrimary || onPageControl(event.target)) return;
    swipe = { x: event.clientX, y: event.clientY, id: event.pointerId };
  }

  function onPointerUp(event) {
    if (swipe === null || event.pointerId !== swipe.id) return;
    const dx = event.clientX - swipe.x;
    const dy = event.clientY - swipe.y;
    swipe = null;
    if (Math.abs(dy) < kShortestSwipePx || Math.abs(dy) < 2 * Math.abs(dx)) return;
    lastSwipeMs = performance.now();
    const long = Math.abs(dy) >= options.pictureHeight() / 2;
    if (dy < 0) send(long ? "PageDown" : "ArrowDown");
    else send(long ? "PageUp" : "ArrowUp");
  }

  // Whether a click or a menu comes from a finger or a pen. Browsers whose
  // clicks are no PointerEvents tell the pointer by the press before.
  function byTouch(event) {
    const pointerType = event.pointerType ?? lastPointerType;
    return pointerType === "touch" || pointerType === "pen";
  }

  function onClick(event) {
    if (event.button !== 0 || onPageControl(event.target)) return;
    if (performance.now() - lastSwipeMs < kClickAfterSwipeMs) return;
    if (byTouch(event) && options.showsArticleViewer()) return;
    send("Enter");
  }

  function onContextMenu(event) {
    if (!options.isRunning() || onPageControl(event.target)) return;
    event.preventDefault();
    // A finger held still opens the menu too: that is no right click.
    if (byTouch(event)) return;
    send("Escape");
  }

  function onWheel(event) {
    if (!options.isRunning()) return;
    event.preventDefault();
    const perUnit = event.deltaMode === WheelEvent.DOM_DELTA_LINE ? kWheelLinePx : 1;
    const travel =
      event.deltaMode === WheelEvent.DOM_DELTA_PAGE ? kWheelNotchPx : event.deltaY * perUnit;
    // A notch one way forgets what was left over the other way.
    if (Math.sign(travel) !== Math.sign(wheelTravelPx)) wheelTravelPx = 0;
    wheelTravelPx += travel;
    const paging =
      event.shiftKey || event.ctrlKey || event.altKey || event.metaKey || options.showsArticleViewer();
    while (Math.abs(wheelTravelPx) >= kWheelNotchPx) {
      const down = wheelTravelPx > 0;
      wheelTravelPx -= down ? kWheelNotchPx : -kWheelNotchPx;
      if (paging) send(down ? "PageDown" : "PageUp");
      else send(down ? "ArrowDown" : "ArrowUp");
    }
  }

  // Back is the reader's Esc: a history entry of the page's own stands
  // between the reader and the page before it. Browsers let Back skip such
  // an entry unless it was made after the person did something on the page,
  // so it is made at the first key they give.
  function guardBack() {
    if (backGuarded || !options.isRunning()) return;
    backGuarded = true;
    history.pushState({ vel3Reading: true }, "");
    guardedAddress = location.href;
  }

  // Back from the page's own entry leaves the address as it was; a new
  // address typed or followed (another #entry), or a way forward to the
  // page's own entry, is no Back.
  function onPopState(event) {
    if (!backGuarded || event.state?.vel3Reading || location.href !== guardedAddress) return;
    backGuarded = false;
    if (!options.isRunning()) return;
    options.deliver("Escape");
    guardBack();
  }

  function send(key) {
    options.deliver(key);
    guardBack();
  }

  // `given.deliver(key)` hands a key to the reader; `given.isRunning()` says
  // whether the magazine still runs; `given.pictureHeight()` is the
  // picture's height in CSS pixels; `given.showsArticleViewer()` says whether
  // the article viewer is on the screen.
  function install(given) {
    options = given;
    window.addEventListener("pointerdown", onPointerDown);
    window.addEventListener("pointerup", onPointerUp);
    window.addEventListener("pointercancel", () => (swipe = null));
    window.addEventListener("click", onClick);
    window.addEventListener("contextmenu", onContextMenu);
    window.addEventListener("wheel", onWheel, { passive: false });
    window.addEventListener("popstate", onPopState);
  }

  return { install, guardBack };
})();
