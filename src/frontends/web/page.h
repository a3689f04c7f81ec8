#pragma once

// The page around the reader (site/page.js): the canvas it draws on, the keys
// it hands over, and what it tells the reader when the program has ended.

#include <string_view>
#include <vector>

#include "frontends/web/page_keys.h"
#include "machine/frame.h"

namespace vel3::frontends {

// The keys the reader has taken from the page since the last call, oldest
// first.
std::vector<PageInput> TakePageInputs();

// Hands the page back to the browser until a key is taken from it or
// `timeout_ms` have passed.
void WaitOnPageForKey(unsigned timeout_ms);

// Puts the picture on the canvas.
void DrawOnPage(const machine::FrameImage& image);

// The program has ended with `exit_code`; `problem` says what went wrong
// when it did not end by itself (empty otherwise).
void AnnounceEndOnPage(int exit_code, std::string_view problem);

}  // namespace vel3::frontends
