#pragma once

// Putting a built-in picture in place: the first 4000 bytes of its cells, rows
// 1-25, copied unchanged into video memory.

#include "platform/video_memory.h"
#include "resources/pictures.h"

namespace vel3::shell {

// The page shown normally, onto which all text is written.
inline constexpr platform::VideoPointer kPageZero = platform::VideoMemory;
// Where a picture waits out of view until the wipe uncovers it.
inline constexpr platform::VideoPointer kWipeSource = platform::VideoMemory + 8000;

void PutPicture(const resources::ScreenImage& picture, platform::VideoPointer destination);

}  // namespace vel3::shell
