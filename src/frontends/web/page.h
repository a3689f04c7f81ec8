#pragma once

// The page around the reader (site/page.js, site/issue-loader.js): the issue's
// files it finds, the canvas it draws on, the keys it hands over, and what it
// tells the reader when the program has ended.

#include <span>
#include <string_view>
#include <vector>

#include "frontends/web/page_keys.h"
#include "machine/frame.h"

namespace vel3::frontends {

// Has the page put the issue's files into `folder` of the page's file system:
// those of `names` it finds (the index among them). Returns false when it
// finds no issue, which the page then says, and why.
bool LoadIssueOnPage(std::string_view folder, std::span<const std::string_view> names);

// The keys the reader has taken from the page since the last call, oldest
// first.
std::vector<PageInput> TakePageInputs();

// Hands the page back to the browser until a key is taken from it or
// `timeout_ms` have passed.
void WaitOnPageForKey(unsigned timeout_ms);

// Puts the picture on the canvas.
void DrawOnPage(const machine::FrameImage& image);

// Gives the page the screen's words: `screen`, every line of them, and
// `fresh`, those a key's result brought, to announce; a line each.
void TellOnPage(std::string_view screen, std::string_view fresh);

// The program has ended with `exit_code`; `problem` says what went wrong
// when it did not end by itself (empty otherwise).
void AnnounceEndOnPage(int exit_code, std::string_view problem);

}  // namespace vel3::frontends
