#pragma once

// MoveBytes(source, destination, n): copies n bytes, with the right result also
// when the two ranges overlap (as if through a temporary). Either side may be
// ordinary memory or video memory.

#include <cstdint>

#include "platform/video_memory.h"

namespace vel3::platform {

void MoveBytes(const void* source, void* destination, std::uint16_t n);
void MoveBytes(const void* source, VideoPointer destination, std::uint16_t n);
void MoveBytes(VideoPointer source, void* destination, std::uint16_t n);
void MoveBytes(VideoPointer source, VideoPointer destination, std::uint16_t n);

}  // namespace vel3::platform
