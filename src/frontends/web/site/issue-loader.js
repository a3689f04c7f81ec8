// Brings the issue's files into the reader's drive before the magazine
// starts (the program asks, with the names it may open). The issue is looked
// for, in this order:
// - in the folder the address names, as reader/?issue=../other/ (on the
//   page's own server only), its files fetched one by one;
// - in issue-files.js beside the page, the files in a script, which a page
//   opened from a disk can load where it may fetch nothing (vel3-pack site
//   writes it);
// - as the files themselves beside the page.
// The issue's site.toml, which vel3-pack build writes beside the index, names
// the tab after the issue.
"use strict";

(function () {
  const kEmbeddedFiles = "issue-files.js";
  const kTitleFile = "site.toml";
  const kOnDisk = location.protocol === "file:";

  function decodeBase64(text) {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let at = 0; at < binary.length; at += 1) bytes[at] = binary.charCodeAt(at);
    return bytes;
  }

  // The files of issue-files.js, name to bytes, or null when there is none.
  function embeddedFiles() {
    return new Promise((resolve) => {
      const script = document.createElement("script");
      window.vel3IssueFiles = (files) => {
        const decoded = new Map();
        for (const [name, base64] of Object.entries(files)) decoded.set(name, decodeBase64(base64));
        resolve(decoded);
      };
      script.onerror = () => resolve(null);
      script.src = kEmbeddedFiles;
      document.head.append(script);
    });
  }

  // The folder ?issue= names, as an address ending in "/"; null when none is
  // named. One on another server is refused: the page reads its own issues.
  function namedFolder() {
    const named = new URLSearchParams(location.search).get("issue");
    if (named === null) return null;
    const folder = new URL(named.endsWith("/") ? named : named + "/", location.href);
    if (folder.origin !== location.origin) {
      throw new Error(`${named} is not on this page's server; ?issue= names a folder beside it`);
    }
    return folder;
  }

  // Every file of `names` that `folder` holds; the first name, the index,
  // must be there.
  async function fetchedFiles(folder, names) {
    const files = new Map();
    const [index] = names;
    await Promise.all(
      names.map(async (name) => {
        const address = new URL(name, folder);
        let response;
        try {
          response = await fetch(address);
        } catch (error) {
          if (name !== index) return;
          throw new Error(
            kOnDisk
              ? `a page opened from a disk can read its issue only from ${kEmbeddedFiles}, ` +
                  "and there is none beside it (vel3-pack site writes it)"
              : `${address}: ${error.message}`,
          );
        }
        if (response.ok) {
          files.set(name, new Uint8Array(await response.arrayBuffer()));
        } else if (name === index) {
          throw new Error(`${address}: ${response.status} ${response.statusText}`.trim());
        }
      }),
    );
    return files;
  }

  async function issueFiles(names) {
    const folder = namedFolder();
    const withTitle = [...names, kTitleFile];
    if (folder !== null) return fetchedFiles(folder, withTitle);
    return (await embeddedFiles()) ?? fetchedFiles(new URL("./", location.href), withTitle);
  }

  // The title line of site.toml holds a string as JSON reads it too.
  function nameTheTab(files) {
    const file = files.get(kTitleFile);
    const line = file && new TextDecoder().decode(file).match(/^title = (".*")$/m);
    if (!line) return;
    try {
      document.title = JSON.parse(line[1]);
    } catch {
      // A title that does not read leaves the tab as it is.
    }
  }

  // Resolves to 1 once the files are in `folder`, or to 0 when there is no
  // issue to read, which the page then says.
  Module.vel3Page.loadIssue = async (FS, folder, names) => {
    try {
      const files = await issueFiles(names);
      nameTheTab(files);
      FS.mkdir(folder);
      for (const [name, bytes] of files) {
        if (!name.includes("/")) FS.writeFile(`${folder}/${name}`, bytes);
      }
      return 1;
    } catch (error) {
      Module.vel3Page.ended(-1, `the issue's files cannot be read: ${error.message}`);
      return 0;
    }
  };
})();
