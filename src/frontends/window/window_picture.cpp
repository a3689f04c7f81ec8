#include "frontends/window/window_picture.h"

#include <cstring>

namespace vel3::frontends {
namespace {

constexpr std::size_t kLineBytes = machine::kFrameWidth * 4;

bool SameLine(const machine::FrameImage& a, const machine::FrameImage& b, int line) {
  const std::size_t offset = static_cast<std::size_t>(line) * kLineBytes;
  return std::memcmp(a.rgba.data() + offset, b.rgba.data() + offset, kLineBytes) == 0;
}

}  // namespace

int FrameLineShownAt(int line, int height) {
  return line * machine::kFrameHeight / height;
}

LineRange TextureLinesShowing(LineRange frame_lines, int height) {
  // The first texture line at or past frame line f is ceil(f * height / 400).
  auto first_showing = [height](int frame_line) {
    return (frame_line * height + machine::kFrameHeight - 1) / machine::kFrameHeight;
  };
  return {first_showing(frame_lines.first), first_showing(frame_lines.last + 1) - 1};
}

std::optional<LineRange> ChangedLines(const machine::FrameImage& a, const machine::FrameImage& b) {
  int first = 0;
  while (first < machine::kFrameHeight && SameLine(a, b, first))
    ++first;
  if (first == machine::kFrameHeight)
    return std::nullopt;
  int last = machine::kFrameHeight - 1;
  while (SameLine(a, b, last))
    --last;
  return LineRange{first, last};
}

}  // namespace vel3::frontends
