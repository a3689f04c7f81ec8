// Headless Chromium for the browser tests: Debian's chromium, found on PATH,
// driven by Playwright.
import { execFileSync } from "node:child_process";
import { delimiter, join } from "node:path";

import { chromium } from "playwright-core";

function chromiumOnPath() {
  for (const folder of (process.env.PATH ?? "").split(delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const candidate = join(folder, name);
      try {
        execFileSync(candidate, ["--version"], { stdio: "ignore" });
        return candidate;
      } catch {
        // not there, or not a browser
      }
    }
  }
  throw new Error("no chromium on PATH");
}

const asRoot = process.getuid?.() === 0;
const kArguments = [
  "--headless",
  "--disable-gpu",
  "--disable-quic",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  ...(asRoot ? ["--no-sandbox"] : []),
];

// Launches Chromium with a fresh profile; the sandbox stays on unless this
// runs as root, where Chromium cannot have it.
export async function launchBrowser(profile) {
  return chromium.launchPersistentContext(profile, {
    executablePath: chromiumOnPath(),
    headless: true,
    chromiumSandbox: !asRoot,
    viewport: { width: 1024, height: 768 },
    args: kArguments,
  });
}

// Launches Chromium for pages in contexts of their own (each with its own
// device pixel ratio, say).
export async function launchBrowserForContexts() {
  return chromium.launch({
    executablePath: chromiumOnPath(),
    headless: true,
    chromiumSandbox: !asRoot,
    args: kArguments,
  });
}
