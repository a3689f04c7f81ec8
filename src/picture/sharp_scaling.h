#pragma once

// Sharp scaling of a picture to any size, as emulators of text-mode screens do
// it: each pixel is repeated by a whole number (nearest neighbour), and the
// rest of the way is made with linear filtering. The whole number is the
// smallest that reaches the target's size, so the linear step shrinks by less
// than half: every pixel edge is then at most one output pixel soft, and every
// source line (and column) covers the same number of output lines to within
// that pixel. When the target is a whole multiple no pixel is mixed at all.
// Shrinking below the source's size averages the pixels each output pixel
// covers, so that no line or column of the source disappears.
//
// The two axes are scaled independently: 720x400 to 1440x1080 repeats each
// column twice, and each line three times, then filters 1200 lines to 1080.
//
// Pictures are rows of pixels, top to bottom, each pixel `bytes_per_pixel`
// bytes (3 for RGB, 4 for RGBA); every byte is filtered on its own, so the
// order of the channels does not matter.

#include <cstdint>
#include <optional>
#include <vector>

#include "picture/picture_fit.h"

namespace vel3::picture {

// A picture held elsewhere; `pitch` is the bytes from one row to the next
// (0 for rows packed one after the other).
struct PictureView {
  const std::uint8_t* pixels = nullptr;
  PixelSize size;
  int bytes_per_pixel = 4;
  int pitch = 0;
};

struct Picture {
  PixelSize size;
  int bytes_per_pixel = 4;
  // Rows packed one after the other.
  std::vector<std::uint8_t> pixels;
};

// `source` scaled sharply to `target` pixels (each side at least 1).
Picture ScaleSharply(const PictureView& source, PixelSize target);

// Inclusive range of lines.
struct LineSpan {
  int first = 0;
  int last = 0;

  bool operator==(const LineSpan&) const = default;
};

// The same scaling for a stream of pictures of one size, such as a screen's
// frames: the filter is worked out once, and when only some source lines
// changed, only the output lines they reach are made again.
class SharpScaler {
 public:
  SharpScaler(PixelSize source, PixelSize target, int bytes_per_pixel);

  PixelSize source_size() const { return source_; }
  PixelSize target_size() const { return target_; }

  // The output lines that source lines `source_lines` reach.
  LineSpan target_lines_reached(LineSpan source_lines) const;

  // Scales source lines `source_lines` of `source` (a picture of
  // source_size()) into `target` (target_size(), rows `target_pitch` bytes
  // apart; 0 for packed) and returns the output lines written. Source lines
  // outside the span must not have changed since the last call: their
  // filtered rows are kept from it. The first call must cover every line.
  LineSpan scale_lines(const PictureView& source, LineSpan source_lines, std::uint8_t* target,
                       int target_pitch);

 private:
  // For each output position, the source positions it takes and how much of
  // each: `first[i]`, `count[i]` positions from there, with weights from
  // `weights[offset[i]]` on, summing to kWeightOne.
  struct Taps {
    std::vector<int> first;
    std::vector<int> count;
    std::vector<int> offset;
    std::vector<std::uint16_t> weights;
    int most_taken = 1;
  };
  static Taps TapsFor(int source_length, int target_length);

  // The same filter where no output position takes more than two source
  // positions, which is every enlargement: position `first[i]` and the one
  // after it, weighted 256 - `next_weight[i]` and `next_weight[i]` (0-255).
  // Mixing in eight bits lets the passes work on 16-bit lanes, twice as many
  // at once as 32-bit ones.
  struct Pairs {
    std::vector<int> first;
    std::vector<std::uint8_t> next_weight;
  };
  static Pairs PairsFor(const Taps& taps);

  // An enlarged line of four-byte pixels seen from the source's side: source
  // pixel x is copied to the output pixels from `copies_at[x]` on (none, one
  // or up to kLongestRun of them), and mixed with pixel x + 1 into output
  // pixel `mixed_at[x]`, which is the pixel after its copies, by the weight
  // `next_weights[4 * x]` repeats for each of its bytes (0 where there is no
  // such pixel: then `mixed_at[x]` is its last copy, written with the pixel
  // itself). Null where a pixel would need more copies or mixed pixels.
  struct ColumnRuns {
    static constexpr int kLongestRun = 8;
    std::vector<int> copies_at;
    std::vector<int> mixed_at;
    std::vector<std::uint8_t> next_weights;
    bool mixes = false;
  };
  static std::optional<ColumnRuns> RunsFor(const Pairs& pairs, int source_width);

  // Filters one source line to the output's width.
  void filter_row(const std::uint8_t* source, std::uint8_t* row);
  template <int kBytes>
  void filter_row_of(const std::uint8_t* source, std::uint8_t* row) const;
  void filter_row_in_runs(const std::uint8_t* source, std::uint8_t* row);
  // Makes output line `y` from the filtered rows.
  void make_line(int y, std::uint8_t* to) const;

  PixelSize source_;
  PixelSize target_;
  int bytes_per_pixel_;
  Taps columns_;
  Taps lines_;
  // Set where the output is as wide as the source or wider and its pixels are
  // four bytes, and where it is as tall or taller.
  std::optional<ColumnRuns> column_runs_;
  std::optional<Pairs> line_pairs_;
  // Each pixel of a source line mixed with the next.
  std::vector<std::uint8_t> mixed_pixels_;
  // Each source line filtered to the output's width, `row_pitch_` bytes
  // apart: the copies of the last pixels may run past the line's end.
  std::size_t row_pitch_ = 0;
  std::vector<std::uint8_t> rows_;
};

}  // namespace vel3::picture
