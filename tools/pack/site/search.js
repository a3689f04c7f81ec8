// The contents page's search, as people search: every word typed is found
// as the start of a word of an entry's title, author, description or text,
// a phrase in double quotes as those words one after another, and a word in
// its British and American spellings alike ("colours" finds "colors"). The
// index is search-index.js, loaded the first time something is typed, as a
// script, so that the page searches when it is opened from a disk too. Each
// entry found is listed with the line where its match is, which its link
// opens at (KEY-N.html#row-R).
"use strict";

(function () {
  const form = document.getElementById("search");
  const input = document.getElementById("words");
  const found = document.getElementById("found");
  const results = document.getElementById("results");
  let index = null;
  // Whether the index is a shelf's, of several issues.
  let shelf = false;

  const kWord = /[0-9\p{L}]+(?:'[0-9\p{L}]+)*/gu;

  // One spelling for the words the British and the Americans spell apart;
  // both the index and what is typed are taken to it.
  const kSpellings = [
    [/^(grey)(s|er|est|ish|ed|ing)?$/u, "gray$2"],
    [/^programme(s|d)?$/u, "program$1"],
    [/^(def|off|lic|pret)ence(s)?$/u, "$1ense$2"],
    [/^(.*[bdglmnrvi])our(s|ed|ing|ite|ites|ful|able|ably|less|ist|ists)?$/u, "$1or$2"],
    [/^(.{2,})is(e|es|ed|ing|ation|ations|er|ers)$/u, "$1iz$2"],
    [/^(.+)ys(e|es|ed|ing|er|ers)$/u, "$1yz$2"],
    [/^(.+[bt])re(s)?$/u, "$1er$2"],
    [/^(.+)ogue(s)?$/u, "$1og$2"],
    [/^(.+el)l(ed|ing|er|ers)$/u, "$1$2"],
  ];

  function spelling(word) {
    for (const [pattern, replacement] of kSpellings) {
      if (pattern.test(word)) return word.replace(pattern, replacement);
    }
    return word;
  }

  // The words of a text, each with where it stands in it.
  function wordsOf(text) {
    return [...text.matchAll(kWord)].map((match) => {
      const word = match[0].toLowerCase();
      return { word, spelt: spelling(word), at: match.index, end: match.index + match[0].length };
    });
  }

  // What was typed: "quoted phrases" and single words, each a list of words.
  function termsOf(typed) {
    const terms = [];
    const rest = typed.replace(/"([^"]*)"?/gu, (_, phrase) => {
      const words = wordsOf(phrase);
      if (words.length > 0) terms.push({ phrase: true, words });
      return " ";
    });
    for (const word of wordsOf(rest)) terms.push({ phrase: false, words: [word] });
    return terms;
  }

  // Per entry its fields and rows as one run of words each (a phrase may go
  // on from one row to the next).
  function prepared(entry) {
    const about = [entry.title, entry.author, entry.description].map((text) => ({
      row: null,
      text,
      words: wordsOf(text),
    }));
    const rows = entry.rows.map(([row, text]) => ({ row, text, words: wordsOf(text) }));
    const run = (lines) =>
      lines.flatMap((line) => line.words.map((word) => ({ ...word, line })));
    return { ...entry, runs: [...about.map((line) => run([line])), run(rows)] };
  }

  function loadIndex() {
    if (index === null) {
      index = new Promise((resolve, reject) => {
        window.vel3SearchIndex = (entries) => {
          shelf = new Set(entries.map((entry) => entry.issue)).size > 1;
          resolve(entries.map(prepared));
        };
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

  // A word of the entry is a typed word when it starts with it (in either
  // spelling); the last word of a phrase may be the start of one too, the
  // others are whole words.
  function same(own, wanted, whole) {
    if (whole) return own.word === wanted.word || own.spelt === wanted.spelt;
    return own.word.startsWith(wanted.word) || own.spelt.startsWith(wanted.spelt);
  }

  // Where a term is first found in the entry: its words in the run, or null.
  function find(entry, term) {
    for (const run of entry.runs) {
      for (let start = 0; start + term.words.length <= run.length; ++start) {
        const all = term.words.every((wanted, offset) =>
          same(run[start + offset], wanted, term.phrase && offset + 1 < term.words.length),
        );
        if (all) return run.slice(start, start + term.words.length);
      }
    }
    return null;
  }

  // Every term found, the first found in the text (rather than the title)
  // giving the excerpt and the row.
  function match(entry, terms) {
    let shown = null;
    for (const term of terms) {
      const words = find(entry, term);
      if (words === null) return null;
      if (shown === null || (shown[0].line.row === null && words[0].line.row !== null)) shown = words;
    }
    return { entry, words: shown };
  }

  function excerpt(words) {
    const { line } = words[0];
    const end = words.filter((word) => word.line === line).at(-1).end;
    const paragraph = document.createElement("span");
    paragraph.className = "excerpt";
    const mark = document.createElement("mark");
    mark.textContent = line.text.slice(words[0].at, end);
    paragraph.append(line.text.slice(0, words[0].at), mark, line.text.slice(end));
    return paragraph;
  }

  function show(hits) {
    results.replaceChildren(
      ...hits.map(({ entry, words }) => {
        const item = document.createElement("li");
        const link = document.createElement("a");
        const row = words[0].line.row;
        link.href = row === null ? entry.page : `${entry.page}#row-${row}`;
        link.textContent = entry.title;
        const place = shelf ? `${entry.section} of ${entry.issue}` : entry.section;
        item.append(link, ` by ${entry.author}, in ${place}`, document.createElement("br"),
          excerpt(words));
        return item;
      }),
    );
  }

  async function search() {
    const terms = termsOf(input.value);
    if (terms.length === 0) {
      show([]);
      found.textContent = "";
      return;
    }
    try {
      const hits = (await loadIndex()).map((entry) => match(entry, terms)).filter(Boolean);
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
