// The contents page's search: the words typed are looked up in
// search-index.js (loaded the first time something is typed, as a script, so
// that the page searches when it is opened from a disk too), and every entry
// with all of them, each the start of one of its words, is listed under the
// box.
"use strict";

(function () {
  const form = document.getElementById("search");
  const input = document.getElementById("words");
  const found = document.getElementById("found");
  const results = document.getElementById("results");
  let index = null;

  function wordsOf(text) {
    return text.toLowerCase().split(/[^0-9a-z\u00c0-\u024f]+/u).filter((word) => word.length > 0);
  }

  function loadIndex() {
    if (index === null) {
      index = new Promise((resolve, reject) => {
        window.vel3SearchIndex = (entries) =>
          resolve(entries.map((entry) => ({ ...entry, words: entry.words.toLowerCase().split(" ") })));
        const script = document.createElement("script");
        script.onerror = () => {
          index = null;
          reject(new Error("search-index.js is missing beside the page"));
        };
        script.src = "search-index.js";
        document.head.append(script);
      });
    }
    return index;
  }

  function matches(entry, wanted) {
    return wanted.every((word) => entry.words.some((own) => own.startsWith(word)));
  }

  function show(entries) {
    results.replaceChildren(
      ...entries.map((entry) => {
        const item = document.createElement("li");
        const link = document.createElement("a");
        link.href = entry.page;
        link.textContent = entry.title;
        item.append(link, ` by ${entry.author}, in ${entry.section}`);
        return item;
      }),
    );
  }

  async function search() {
    const wanted = wordsOf(input.value);
    if (wanted.length === 0) {
      show([]);
      found.textContent = "";
      return;
    }
    try {
      const hits = (await loadIndex()).filter((entry) => matches(entry, wanted));
      show(hits);
      found.textContent =
        hits.length === 0 ? "No article has these words." : `${hits.length} found:`;
    } catch (error) {
      found.textContent = `The search could not be loaded (${error.message}).`;
    }
  }

  input.addEventListener("input", search);
  form.addEventListener("submit", (event) => {
    event.preventDefault();
    search();
  });
})();
