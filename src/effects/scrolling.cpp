#include "effects/scrolling.h"

#include <cmath>

#include "platform/platform.h"

namespace vel3::effects {

using namespace vel3::platform;

namespace {

constexpr std::uint16_t kCrtcIndexPort = 0x3D4;
constexpr std::uint16_t kCrtcDataPort = 0x3D5;
constexpr std::uint16_t kInputStatus1Port = 0x3DA;
constexpr std::uint8_t kVerticalRetrace = 0x08;

constexpr std::uint8_t kCrtcOverflow = 0x07;
constexpr std::uint8_t kCrtcPresetRowScan = 0x08;
constexpr std::uint8_t kCrtcMaximumScanLine = 0x09;
constexpr std::uint8_t kCrtcStartAddressHigh = 0x0C;
constexpr std::uint8_t kCrtcStartAddressLow = 0x0D;
constexpr std::uint8_t kCrtcLineCompare = 0x18;

constexpr std::uint16_t kScanLinesPerRow = 16;
constexpr std::uint16_t kCellsPerRow = 80;
constexpr std::uint16_t kScreenScanLines = 400;
constexpr std::uint16_t kScrollStep = 20;

void WriteCrtc(std::uint8_t index, std::uint8_t value) {
  OutPort8(kCrtcIndexPort, index);
  OutPort8(kCrtcDataPort, value);
}

// Reads a CRTC register, replaces the bits of `mask` with `bits`, writes it back.
void UpdateCrtcBits(std::uint8_t index, std::uint8_t mask, std::uint8_t bits) {
  OutPort8(kCrtcIndexPort, index);
  const std::uint8_t value = InPort8(kCrtcDataPort);
  OutPort8(kCrtcDataPort, static_cast<std::uint8_t>((value & ~mask) | (bits & mask)));
}

bool InVerticalRetrace() {
  return (InPort8(kInputStatus1Port) & kVerticalRetrace) != 0;
}

}  // namespace

std::uint16_t ScrollPos;
const ProgramGlobal kScrollPosGlobal{ScrollPos};

// The start address is latched by the adapter when retrace begins, so it is
// written first; the preset row scan is written inside the retrace so that
// both take effect on the same frame.
void SetScroll(std::uint16_t lines) {
  const std::uint16_t start = static_cast<std::uint16_t>(lines / kScanLinesPerRow * kCellsPerRow);
  WriteCrtc(kCrtcStartAddressHigh, static_cast<std::uint8_t>(start / 256));
  WriteCrtc(kCrtcStartAddressLow, static_cast<std::uint8_t>(start % 256));
  while (!InVerticalRetrace()) {
  }
  WriteCrtc(kCrtcPresetRowScan, static_cast<std::uint8_t>(lines % kScanLinesPerRow));
  while (InVerticalRetrace()) {
  }
}

void ScrollOut() {
  ScrollPos = 0;
  do {
    SetScroll(ScrollPos);
    ScrollPos += kScrollStep;
  } while (ScrollPos != kScreenScanLines);
  SetScroll(kScreenScanLines);
}

void ScrollIn() {
  ScrollPos = kScreenScanLines;
  do {
    SetScroll(ScrollPos);
    ScrollPos -= kScrollStep;
  } while (ScrollPos != 0);
  SetScroll(0);
}

// The line compare is ten bits: bit 8 lives in the overflow register (bit 4)
// and bit 9 in the maximum scan line register (bit 6).
void SetLineCompare(std::uint16_t value) {
  WriteCrtc(kCrtcLineCompare, static_cast<std::uint8_t>(value % 256));
  UpdateCrtcBits(kCrtcOverflow, 0x10, static_cast<std::uint8_t>(((value >> 8) & 1) << 4));
  UpdateCrtcBits(kCrtcMaximumScanLine, 0x40, static_cast<std::uint8_t>(((value >> 9) & 1) << 6));
}

void SetStartAddress(std::uint16_t value) {
  WriteCrtc(kCrtcStartAddressLow, static_cast<std::uint8_t>(value % 256));
  WriteCrtc(kCrtcStartAddressHigh, static_cast<std::uint8_t>(value / 256));
}

void SineWipe() {
  constexpr int kFrames = 400;
  constexpr std::uint16_t kWipeSourceCells = 4000;  // byte offset 8000
  SetLineCompare(0);
  SetStartAddress(kWipeSourceCells);
  int j = 0;
  for (int i = 0; i < kFrames; ++i) {
    // 3.1416 rather than pi: the curve's exact turning points depend on it.
    const double wobble = std::sin(j * 3.1416 / 180.0) * 100.0;
    int offset = i + static_cast<int>(std::trunc(wobble));
    if (offset < 0)
      offset = 0;
    if (offset > kScreenScanLines)
      offset = kScreenScanLines;
    SetLineCompare(static_cast<std::uint16_t>(offset));
    ++j;
    if (j > 359)
      j = 0;
    WaitMs(15);
  }
}

void WipeReveal() {
  SineWipe();
  SetStartAddress(0);
}

}  // namespace vel3::effects
