// Recognises the magazine's screens on the page. Each screen is known
// by a picture of it (a PNG of the adapter's 720x400 frame); the page shows
// that screen when most of the lit pixels of either picture are the same in
// both. Animated parts (scrollers, spinning captions, blinking) are a small
// part of any screen, and two different screens share few lit pixels.

import { writeFileSync } from "node:fs";
import { join } from "node:path";

// How much of the lit pixels must match.
export const kSameScreen = 0.9;

// The pixels of a part of the adapter's last frame on the page, as a plain
// array of RGBA bytes.
export async function framePixels(page, { x, y, width, height }) {
  return page.evaluate(
    ({ x, y, width, height }) =>
      Array.from(window.vel3.frame.getContext("2d").getImageData(x, y, width, height).data),
    { x, y, width, height },
  );
}

// Writes the adapter's last frame on the page as a PNG file.
export async function saveFrame(page, file) {
  const url = await page.evaluate(() => window.vel3.frame.toDataURL("image/png"));
  writeFileSync(file, Buffer.from(url.split(",")[1], "base64"));
}

export class ScreenMatcher {
  // `pictures`: screen name to PNG bytes; a screen that does not appear is
  // kept as `failures`/NAME-shown.png.
  constructor(pictures, failures) {
    this.failures = failures;
    // Set once a screen did not appear.
    this.failed = false;
    this.pictures = Object.fromEntries(
      Object.entries(pictures).map(([name, png]) => [name, png.toString("base64")]),
    );
  }

  // Decodes the pictures in the page and gives it the measure of likeness.
  async install(page) {
    await page.evaluate(async (pictures) => {
      const decoded = {};
      for (const [name, base64] of Object.entries(pictures)) {
        const image = new Image();
        image.src = `data:image/png;base64,${base64}`;
        await image.decode();
        const canvas = new OffscreenCanvas(image.width, image.height);
        const context = canvas.getContext("2d");
        context.drawImage(image, 0, 0);
        decoded[name] = context.getImageData(0, 0, image.width, image.height).data;
      }
      window.screensForTest = {
        decoded,
        likeness(name) {
          const expected = decoded[name];
          const frame = window.vel3.frame;
          const shown = frame.getContext("2d").getImageData(0, 0, frame.width, frame.height).data;
          if (shown.length !== expected.length) return 0;
          let lit = 0;
          let same = 0;
          for (let i = 0; i < shown.length; i += 4) {
            const litShown = shown[i] | shown[i + 1] | shown[i + 2];
            const litExpected = expected[i] | expected[i + 1] | expected[i + 2];
            if (!litShown && !litExpected) continue;
            lit += 1;
            if (
              shown[i] === expected[i] &&
              shown[i + 1] === expected[i + 1] &&
              shown[i + 2] === expected[i + 2]
            ) {
              same += 1;
            }
          }
          return lit === 0 ? 1 : same / lit;
        },
      };
    }, this.pictures);
  }

  // Waits until the page shows screen `name`; returns the page's clock then
  // (ms since the page started loading). Fails with the best likeness seen.
  async waitFor(page, name, timeoutMs) {
    try {
      const handle = await page.waitForFunction(
        ({ name, threshold }) => {
          const likeness = window.screensForTest.likeness(name);
          window.screensForTest.best = Math.max(window.screensForTest.best ?? 0, likeness);
          return likeness >= threshold ? performance.now() : false;
        },
        { name, threshold: kSameScreen },
        { timeout: timeoutMs, polling: 50 },
      );
      return await handle.jsonValue();
    } catch (error) {
      this.failed = true;
      const best = await page.evaluate(() => window.screensForTest.best ?? 0).catch(() => 0);
      const shown = join(this.failures, `${name}-shown.png`);
      await saveFrame(page, shown).catch(() => {});
      throw new Error(`the ${name} screen did not appear (best likeness ${best.toFixed(3)}; see ${shown})`, {
        cause: error,
      });
    } finally {
      await page.evaluate(() => (window.screensForTest.best = 0)).catch(() => {});
    }
  }
}
