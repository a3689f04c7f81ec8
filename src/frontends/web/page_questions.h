#pragma once

// What the page asks of the reader between keys (site/page.js): whether the
// article viewer is on the screen (vel3_page_shows_article_viewer).

#include "machine/vga.h"

namespace vel3::frontends {

// The page's questions are answered from the adapter `vga` from now on.
void AnswerThePageFrom(const machine::Vga& vga);

}  // namespace vel3::frontends
