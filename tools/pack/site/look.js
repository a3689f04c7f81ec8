// The look of an entry's article: the magazine's own colours, or readable
// ones, in which every dim text colour is brightened until it stands out
// from its background as far as WCAG asks (4.5 to 1). The choice is kept for
// the next page; a browser that asks for more contrast starts readable.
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
  function apply(readable) {
    root.classList.toggle("readable", readable);
    const button = document.getElementById("look");
    if (button) button.setAttribute("aria-pressed", String(readable));
  }
  const choice = stored();
  apply(choice === null ? matchMedia("(prefers-contrast: more)").matches : choice === "readable");

  document.addEventListener("DOMContentLoaded", () => {
    const button = document.getElementById("look");
    apply(root.classList.contains("readable"));
    button.addEventListener("click", () => {
      const readable = !root.classList.contains("readable");
      apply(readable);
      try {
        localStorage.setItem(kKey, readable ? "readable" : "magazine");
      } catch {
        // a private window may keep nothing; the look still changes
      }
    });
  });
})();
