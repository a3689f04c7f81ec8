// The page's picture in headless Chromium: at page sizes of a small laptop,
// a full HD browser window and a phone, at device pixel ratios 1, 2 and 3,
// the canvas fills the largest 4:3 rectangle of the page, centred, with a
// backing store of the device pixels it covers, and shows every dot column
// and scan line of the adapter's frame; fullscreen toggles from the button,
// F11 and Alt+Enter.
//
// Needs VEL3_SITE, the built site folder (scripts/test-web sets it).
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";

import { startServer } from "../../src/frontends/web/serve.mjs";
import { launchBrowserForContexts } from "./browser.mjs";

const site = process.env.VEL3_SITE;
if (!site) throw new Error("VEL3_SITE is not set (run the tests through scripts/test-web)");

const kTimeoutMs = 20000;
const kPageSizes = [
  { width: 800, height: 600 },
  { width: 1920, height: 970 },
  { width: 390, height: 844 },
];
const kPixelRatios = [1, 2, 3];

// The largest 4:3 rectangle in `room`, centred, all in device pixels.
function largestFourByThree(room) {
  const width = Math.min(room.width, Math.floor((room.height * 4) / 3));
  const height = Math.min(room.height, Math.floor((width * 3) / 4));
  return {
    x: (room.width - width) / 2,
    y: (room.height - height) / 2,
    width,
    height,
  };
}

// Where the canvas is on the page and how big its backing store is, in
// device pixels.
function canvasPlacement(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById("screen");
    const box = canvas.getBoundingClientRect();
    const ratio = window.devicePixelRatio;
    return {
      x: box.left * ratio,
      y: box.top * ratio,
      width: box.width * ratio,
      height: box.height * ratio,
      storeWidth: canvas.width,
      storeHeight: canvas.height,
      room: { width: window.innerWidth * ratio, height: window.innerHeight * ratio },
    };
  });
}

// The canvas's row through the middle of scan line 200 and its column through
// the middle of dot column 360, each pixel as the sum of its red, green and
// blue.
function centreLines(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById("screen");
    const context = canvas.getContext("2d");
    const sums = (data) => {
      const values = [];
      for (let i = 0; i < data.length; i += 4) values.push(data[i] + data[i + 1] + data[i + 2]);
      return values;
    };
    const y = Math.floor((200.5 * canvas.height) / 400);
    const x = Math.floor((360.5 * canvas.width) / 720);
    return {
      row: sums(context.getImageData(0, y, canvas.width, 1).data),
      column: sums(context.getImageData(x, 0, 1, canvas.height).data),
    };
  });
}

// The lengths of the runs of light and dark pixels.
function runLengths(values) {
  const runs = [];
  let previous = null;
  for (const value of values) {
    const isLight = value > (3 * 255) / 2;
    if (isLight === previous) runs[runs.length - 1] += 1;
    else runs.push(1);
    previous = isLight;
  }
  return runs;
}

// Opens the page in a context of its own and ends the magazine, so that the
// frame on the canvas stays a checkerboard of single dots, in which a lost or
// doubled dot column or scan line shows.
async function openCheckerboardPage(browser, url, options) {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  page.on("pageerror", (error) => console.error(`page error: ${error.message}`));
  await page.goto(url);
  await page.waitForFunction(() => window.vel3.framesDrawn > 0, null, { timeout: kTimeoutMs });
  await page.keyboard.press("Control+c");
  await page.waitForFunction(() => window.vel3.exitCode !== null, null, { timeout: kTimeoutMs });
  await page.evaluate(() => {
    const rgba = new Uint8Array(720 * 400 * 4);
    for (let y = 0; y < 400; ++y) {
      for (let x = 0; x < 720; ++x) {
        const at = (y * 720 + x) * 4;
        rgba.fill((x + y) % 2 === 0 ? 255 : 0, at, at + 3);
        rgba[at + 3] = 255;
      }
    }
    Module.vel3Page.draw(rgba, 720, 400);
  });
  return { context, page };
}

describe("the picture on the page", () => {
  let server;
  let url;
  let browser;

  before(async () => {
    ({ server, url } = await startServer(site));
    browser = await launchBrowserForContexts();
  });

  after(async () => {
    await browser?.close();
    server?.close();
  });

  for (const ratio of kPixelRatios) {
    describe(`at device pixel ratio ${ratio}`, () => {
      let context;
      let page;
      before(async () => {
        ({ context, page } = await openCheckerboardPage(browser, url, {
          viewport: kPageSizes[0],
          deviceScaleFactor: ratio,
        }));
      });
      after(async () => context?.close());

      for (const size of kPageSizes) {
        it(`fills the largest 4:3 rectangle of ${size.width}x${size.height}`, async () => {
          await page.setViewportSize(size);
          await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
          const shown = await canvasPlacement(page);
          const expected = largestFourByThree({
            width: size.width * ratio,
            height: size.height * ratio,
          });
          const message = `shown ${JSON.stringify(shown)}, expected ${JSON.stringify(expected)}`;
          for (const key of ["x", "y", "width", "height"]) {
            assert.ok(Math.abs(shown[key] - expected[key]) <= 1, `${key}: ${message}`);
          }
          assert.ok(Math.abs(shown.storeWidth - shown.width) <= 1, message);
          assert.ok(Math.abs(shown.storeHeight - shown.height) <= 1, message);

          const { row, column } = await centreLines(page);
          if (shown.storeWidth >= 720 && shown.storeHeight >= 400) {
            // Every dot column and scan line is a run of its own, and all
            // runs but the cut ones at the edges are the same length within
            // a pixel.
            for (const [name, line, dots] of [
              ["row", row, 720],
              ["column", column, 400],
            ]) {
              const runs = runLengths(line);
              assert.equal(runs.length, dots, `${name} runs: ${runs.join(" ")}`);
              const inner = runs.slice(1, -1);
              assert.ok(
                Math.max(...inner) - Math.min(...inner) <= 1,
                `${name} runs: ${runs.join(" ")}`,
              );
            }
          } else {
            // Smaller than the frame: neighbouring dots are averaged, so
            // none is dropped and the checkerboard turns grey.
            for (const value of [...row.slice(2, -2), ...column.slice(2, -2)]) {
              assert.ok(value > 3 * 32 && value < 3 * 224, `a pure dot ${value} left`);
            }
          }
        });
      }
    });
  }

  it("toggles fullscreen from the button, F11 and Alt+Enter", async () => {
    const { context, page } = await openCheckerboardPage(browser, url, { viewport: kPageSizes[1] });
    const isFullscreen = () => page.evaluate(() => document.fullscreenElement !== null);
    const waitFullscreen = (wanted) =>
      page.waitForFunction((wanted) => (document.fullscreenElement !== null) === wanted, wanted, {
        timeout: kTimeoutMs,
      });
    assert.equal(await isFullscreen(), false);
    await page.click("#fullscreen");
    await waitFullscreen(true);
    await page.keyboard.press("F11");
    await waitFullscreen(false);
    await page.keyboard.press("Alt+Enter");
    await waitFullscreen(true);
    const shown = await canvasPlacement(page);
    const expected = largestFourByThree(shown.room);
    assert.ok(Math.abs(shown.width - expected.width) <= 1, JSON.stringify({ shown, expected }));
    await page.keyboard.press("Alt+Enter");
    await waitFullscreen(false);
    await context.close();
  });
});
