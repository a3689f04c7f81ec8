#pragma once

// The window's name as the window system shows it in title bars and lists.

#include <SDL.h>

#include <string>
#include <string_view>

namespace vel3::frontends {

// Names `window` `title` (UTF-8). On X the name is set as both properties
// window managers read: _NET_WM_NAME in UTF-8 for those that follow the
// extended hints (openbox and most others), and WM_NAME in Latin-1 (the
// encoding of its type STRING) for the older ones such as twm; the icon
// names likewise.
void NameWindow(SDL_Window* window, const std::string& title);

// `utf8` in Latin-1: characters beyond it become the nearest it has, dashes
// a hyphen-minus and the rest a question mark.
std::string Latin1Of(std::string_view utf8);

}  // namespace vel3::frontends
