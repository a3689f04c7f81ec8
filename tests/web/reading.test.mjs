// Reads the web build of the magazine in headless Chromium as a person would:
// the title with its scroller, a section, an entry in the viewer, and the way
// out to the farewell picture, each screen recognised on the page by
// comparing it with the picture the native reader shows at the same point
// (headless, same keys). Also measures what a reader waits for and pays:
// load-to-title time, download size and the CPU of an idle menu.
//
// Needs (scripts/test-web sets them): VEL3_SITE, the built site folder;
// VEL3_COMMAND, the native vel3; VEL3_ISSUE, the packed issue it reads.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { gzipSync } from "node:zlib";

import { startServer } from "../../src/frontends/web/serve.mjs";
import { launchBrowser } from "./browser.mjs";
import { framePixels, ScreenMatcher } from "./screens.mjs";

const site = requiredEnvironment("VEL3_SITE");
const vel3 = requiredEnvironment("VEL3_COMMAND");
const issue = requiredEnvironment("VEL3_ISSUE");
const measurementsFile = process.env.VEL3_WEB_MEASUREMENTS;

// How long a screen may take to appear: transitions take a few seconds.
const kScreenTimeoutMs = 20000;
const kIdleMeasureMs = 10000;
const kBetweenKeysMs = 400;

function requiredEnvironment(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set (run the tests through scripts/test-web)`);
  return value;
}

// The native reader's last frame after `keys`, as a PNG file's bytes.
function nativeScreen(keys, folder) {
  const picture = join(folder, `screen-${keys.replaceAll(" ", "_") || "start"}.png`);
  try {
    execFileSync(vel3, ["--keys", keys, "--screenshot", picture, issue], { stdio: "pipe" });
  } catch (error) {
    // A run whose keys are used up stops with its own status, screenshot written.
    if (error.status === undefined || error.status === null) throw error;
  }
  return readFileSync(picture);
}

function siteSize() {
  let bytes = 0;
  let gzipped = 0;
  for (const name of readdirSync(site)) {
    const content = readFileSync(join(site, name));
    bytes += content.length;
    gzipped += gzipSync(content, { level: 9 }).length;
  }
  return { bytes, gzipped };
}

describe("the magazine in a browser", () => {
  const scratch = mkdtempSync(join(tmpdir(), "vel3-web-"));
  const measurements = {};
  let server;
  let siteUrl;
  let context;
  let page;
  let screens;
  // Every keydown the page saw, and whether the reader kept it from the browser.
  const keysSeen = () => page.evaluate(() => window.keysSeenByTest);

  async function openPage() {
    const opened = await context.newPage();
    opened.on("pageerror", (error) => console.error(`page error: ${error.message}`));
    await opened.addInitScript(() => {
      window.keysSeenByTest = [];
      window.addEventListener("DOMContentLoaded", () => {
        window.addEventListener("keydown", (event) => {
          window.keysSeenByTest.push({ key: event.key, kept: event.defaultPrevented });
        });
      });
    });
    await opened.goto(siteUrl);
    return opened;
  }

  // Types keys as a person does, one at a time: a screen that has just read
  // a key may empty the keyboard buffer before it reads the next.
  async function press(...keys) {
    for (const key of keys) {
      await page.keyboard.press(key);
      await page.waitForTimeout(kBetweenKeysMs);
    }
  }

  before(async () => {
    ({ server, url: siteUrl } = await startServer(site));
    screens = new ScreenMatcher({
      title: nativeScreen("", scratch),
      menu: nativeScreen("Enter", scratch),
      section: nativeScreen("Enter Down Enter", scratch),
      viewer: nativeScreen("Enter Down Enter Down Enter", scratch),
      sectionAgain: nativeScreen("Enter Down Enter Down Enter Esc", scratch),
      menuAgain: nativeScreen("Enter Down Enter Down Enter Esc Esc", scratch),
      farewell: nativeScreen("Enter Down Enter Down Enter Esc Esc Esc", scratch),
    }, scratch);
    context = await launchBrowser(join(scratch, "profile"));
    page = await openPage();
    await screens.install(page);
  });

  after(async () => {
    const failed = screens?.failed ?? true;
    if (page && failed) {
      await page.screenshot({ path: join(scratch, "last-page.png") }).catch(() => {});
      console.error(`the pictures and the page as it was left are in ${scratch}`);
    }
    await context?.close();
    server?.close();
    measurements.download = siteSize();
    console.log(`measurements: ${JSON.stringify(measurements)}`);
    if (measurementsFile) writeFileSync(measurementsFile, JSON.stringify(measurements, null, 2));
    if (!failed) rmSync(scratch, { recursive: true, force: true });
  });

  it("shows the title soon after the page loads", async () => {
    const shownMs = await screens.waitFor(page, "title", kScreenTimeoutMs);
    const state = await page.evaluate(() => window.vel3);
    measurements.firstFrameMs = Math.round(state.firstFrameMs);
    measurements.titleShownMs = Math.round(shownMs);
    assert.ok(state.framesDrawn > 0);
  });

  it("moves the title's scroller along row 24", async () => {
    const row24 = { x: 0, y: 23 * 16, width: 720, height: 16 };
    const before = await framePixels(page, row24);
    await page.waitForTimeout(500);
    const later = await framePixels(page, row24);
    assert.notDeepEqual(later, before, "row 24 did not change in half a second");
  });

  it("opens the main menu with a key", async () => {
    await press("Enter");
    await screens.waitFor(page, "menu", kScreenTimeoutMs);
  });

  it("costs almost no CPU while the menu waits for a key", async () => {
    const cdp = await context.newCDPSession(page);
    await cdp.send("Performance.enable");
    const busySeconds = async () => {
      const { metrics } = await cdp.send("Performance.getMetrics");
      return metrics.find((metric) => metric.name === "TaskDuration").value;
    };
    const framesBefore = await page.evaluate(() => window.vel3.framesDrawn);
    const busyBefore = await busySeconds();
    await page.waitForTimeout(kIdleMeasureMs);
    const busy = (await busySeconds()) - busyBefore;
    const frames = (await page.evaluate(() => window.vel3.framesDrawn)) - framesBefore;
    measurements.menuCpuPercent = Number(((busy * 1000 * 100) / kIdleMeasureMs).toFixed(1));
    measurements.menuFramesDrawnPerSecond = Number(((frames * 1000) / kIdleMeasureMs).toFixed(1));
    await cdp.detach();
    // A loose bound: the figure itself is the measurement.
    assert.ok(measurements.menuCpuPercent < 50, `menu CPU ${measurements.menuCpuPercent}%`);
  });

  it("opens a section with Down and Enter", async () => {
    await press("ArrowDown", "Enter");
    await screens.waitFor(page, "section", kScreenTimeoutMs);
  });

  it("shows an entry's first page in the viewer", async () => {
    await press("ArrowDown", "Enter");
    await screens.waitFor(page, "viewer", kScreenTimeoutMs);
  });

  it("leaves the viewer, the list and the menu with Esc for the farewell picture", async () => {
    await press("Escape");
    await screens.waitFor(page, "sectionAgain", kScreenTimeoutMs);
    await press("Escape");
    await screens.waitFor(page, "menuAgain", kScreenTimeoutMs);
    await press("Escape");
    await page.waitForFunction(() => window.vel3.exitCode !== null, null, {
      timeout: kScreenTimeoutMs,
    });
    assert.equal(await page.evaluate(() => window.vel3.exitCode), 0);
    await screens.waitFor(page, "farewell", kScreenTimeoutMs);
  });

  it("kept every key it read from the browser", async () => {
    const seen = await keysSeen();
    assert.deepEqual(
      seen.filter((key) => !key.kept),
      [],
    );
    assert.equal(seen.length, 8);
  });

  it("ends with exit code 255 on Ctrl+C and leaves the browser its own keys", async () => {
    await page.close();
    page = await openPage();
    await screens.install(page);
    await screens.waitFor(page, "title", kScreenTimeoutMs);
    await press("F12", "Control+c");
    await page.waitForFunction(() => window.vel3.exitCode !== null, null, {
      timeout: kScreenTimeoutMs,
    });
    assert.equal(await page.evaluate(() => window.vel3.exitCode), 255);
    const seen = await keysSeen();
    assert.deepEqual(
      seen.filter((key) => key.key !== "Control"),
      [
        { key: "F12", kept: false },
        { key: "c", kept: true },
      ],
    );
  });
});
