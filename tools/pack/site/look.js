// The look of a text article: the magazine's own colours, or readable ones,
// in which every dim text colour is brightened until it stands out from its
// background as far as WCAG asks (4.5 to 1); pictures of art keep theirs.
// The button changes this page; the look goes on to the next pages only when
// the reader ticks "on every page", or when the browser asks for more
// contrast.
"use strict";

(function () {
  const kKey = "vel3-look";
  const root = document.documentElement;
  function stored() {
    try {
      return localStorage.getItem(kKey);
    } catch {
      return null;
    }
  }
  function store(look) {
    try {
      if (look === null) localStorage.removeItem(kKey);
      else localStorage.setItem(kKey, look);
    } catch {
      // a private window may keep nothing; the look still changes
    }
  }
  function apply(readable) {
    root.classList.toggle("readable", readable);
    const button = document.getElementById("look");
    if (button) button.setAttribute("aria-pressed", String(readable));
  }
  const choice = stored();
  apply(choice === null ? matchMedia("(prefers-contrast: more)").matches : choice === "readable");

  document.addEventListener("DOMContentLoaded", () => {
    const button = document.getElementById("look");
    const kept = document.getElementById("look-kept");
    if (!button || !kept) return;
    apply(root.classList.contains("readable"));
    kept.checked = stored() !== null;
    const lookNow = () => (root.classList.contains("readable") ? "readable" : "magazine");
    button.addEventListener("click", () => {
      apply(!root.classList.contains("readable"));
      if (kept.checked) store(lookNow());
    });
    kept.addEventListener("change", () => store(kept.checked ? lookNow() : null));
  });
})();
