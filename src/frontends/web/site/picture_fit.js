// Where the picture goes on the page and how it is scaled onto its canvas.
//
// The room is the visual viewport: the part of the page a person really sees,
// which on a phone is smaller than the layout viewport while the browser's bars
// show, and which the page's own elements never widen (the canvas is fixed and
// no larger than the room). The picture is the largest rectangle of the 4:3
// monitor's shape in that room, centred. A panel (the touch keys, the end of a
// reading) goes into the room the picture leaves below or beside it; where that
// room is too small, the picture gives way and fits into what the panel leaves.
//
// The picture is scaled as the window scales it: enlarged pixel for pixel by
// the smallest whole number that reaches the canvas's size each way, then
// filtered linearly down the rest of the way (by less than half), so that
// every dot column and scan line covers the same number of device pixels to
// within one.
"use strict";

const PictureFit = (() => {
  const kFrame = { width: 720, height: 400 };
  const kShape = { width: 4, height: 3 };

  // The room in CSS pixels, from the layout viewport's top left corner.
  function room() {
    const viewport = window.visualViewport;
    if (viewport) {
      return {
        x: viewport.offsetLeft,
        y: viewport.offsetTop,
        width: viewport.width,
        height: viewport.height,
      };
    }
    return { x: 0, y: 0, width: window.innerWidth, height: window.innerHeight };
  }

  // The largest 4:3 rectangle of `space` (device pixels), centred in it.
  function largestFit(space) {
    const byWidth = Math.floor((space.width * kShape.height) / kShape.width);
    const size =
      byWidth <= space.height
        ? { width: space.width, height: byWidth }
        : { width: Math.floor((space.height * kShape.width) / kShape.height), height: space.height };
    return {
      x: space.x + Math.floor((space.width - size.width) / 2),
      y: space.y + Math.floor((space.height - size.height) / 2),
      ...size,
    };
  }

  // The picture (device pixels, on whole pixels) and the panel's rectangle
  // (CSS pixels, or null), for a room (CSS pixels) at `ratio` device pixels a
  // CSS pixel. `panel` is null for no panel, or the least room it needs below
  // the picture ({ below: height }) and beside it ({ beside: width }).
  function place(space, ratio, panel) {
    const device = {
      x: Math.round(space.x * ratio),
      y: Math.round(space.y * ratio),
      width: Math.max(1, Math.round(space.width * ratio)),
      height: Math.max(1, Math.round(space.height * ratio)),
    };
    let picture = largestFit(device);
    if (panel === null) return { picture, panel: null };
    const spareBelow = (device.y + device.height - (picture.y + picture.height)) / ratio;
    const spareBeside = (device.x + device.width - (picture.x + picture.width)) / ratio;
    const pictureBottom = (picture.y + picture.height) / ratio;
    const pictureRight = (picture.x + picture.width) / ratio;
    if (spareBelow >= panel.below) {
      return {
        picture,
        panel: { x: space.x, y: pictureBottom, width: space.width, height: spareBelow },
      };
    }
    if (spareBeside >= panel.beside) {
      return {
        picture,
        panel: { x: pictureRight, y: space.y, width: spareBeside, height: space.height },
      };
    }
    // Too little room either way: the picture shrinks to leave the panel the
    // side where the picture loses less.
    const belowPanel = Math.ceil(panel.below * ratio);
    const besidePanel = Math.ceil(panel.beside * ratio);
    const above = largestFit({ ...device, height: Math.max(1, device.height - belowPanel) });
    const before = largestFit({ ...device, width: Math.max(1, device.width - besidePanel) });
    if (above.width >= before.width) {
      picture = above;
      const top = (device.y + device.height - belowPanel) / ratio;
      return {
        picture,
        panel: { x: space.x, y: top, width: space.width, height: space.y + space.height - top },
      };
    }
    picture = before;
    const left = (device.x + device.width - besidePanel) / ratio;
    return {
      picture,
      panel: { x: left, y: space.y, width: space.x + space.width - left, height: space.height },
    };
  }

  // The picture's rectangle in CSS pixels.
  function inCss(picture, ratio) {
    return {
      x: picture.x / ratio,
      y: picture.y / ratio,
      width: picture.width / ratio,
      height: picture.height / ratio,
    };
  }

  // Gives a fixed `element` the rectangle (CSS pixels) of the page.
  function putInto(element, rectangle) {
    Object.assign(element.style, {
      left: rectangle.x + "px",
      top: rectangle.y + "px",
      width: rectangle.width + "px",
      height: rectangle.height + "px",
    });
  }

  // Draws `frame` (a 720x400 canvas) onto `context`'s whole canvas, using
  // `enlarged` (a canvas of its own) for the whole-number step.
  function paint(context, frame, enlarged) {
    const width = context.canvas.width;
    const height = context.canvas.height;
    const across = Math.max(1, Math.ceil(width / kFrame.width));
    const down = Math.max(1, Math.ceil(height / kFrame.height));
    let source = frame;
    if (across > 1 || down > 1) {
      if (enlarged.width !== kFrame.width * across || enlarged.height !== kFrame.height * down) {
        enlarged.width = kFrame.width * across;
        enlarged.height = kFrame.height * down;
      }
      const enlargedContext = enlarged.getContext("2d", { alpha: false });
      enlargedContext.imageSmoothingEnabled = false;
      enlargedContext.drawImage(frame, 0, 0, enlarged.width, enlarged.height);
      source = enlarged;
    }
    // Down by less than half, linear filtering mixes only the device pixels on
    // an edge between two dots. A canvas smaller than the frame itself takes
    // the browser's best reduction, which averages every dot column and scan
    // line into the result instead of dropping some.
    const belowFrame = width < kFrame.width || height < kFrame.height;
    context.imageSmoothingEnabled = true;
    context.imageSmoothingQuality = belowFrame ? "high" : "low";
    context.drawImage(source, 0, 0, width, height);
  }

  return { room, place, inCss, putInto, paint, frameSize: kFrame };
})();
