/*
 * Resizes pictures in two passes driven by weight tables that are worked out once, when a scaler
 * is constructed. scale_lines first filters the given source lines to the output's width and
 * stores them in rows_, then mixes stored rows vertically into the output lines they reach.
 * Because rows_ outlives the call, an output line can combine a fresh row with one kept from an
 * earlier call. ScaleSharply runs the same path once over a whole picture.
 */
#include "frontends/picture_scaling/sharp_scaling.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <stdexcept>

namespace vel3::frontends {
namespace {

// Weights are fixed-point fractions with 14 bits, so 16384 is a whole pixel and fits 16 bits. A
// full sum is at most 255 * 16384 + 8192, well within 32 bits.
constexpr int kWeightBits = 14;
constexpr int kWeightOne = 1 << kWeightBits;

std::size_t RowBytes(PixelSize size, int bytes_per_pixel) {
  return static_cast<std::size_t>(size.width) * static_cast<std::size_t>(bytes_per_pixel);
}

const std::uint8_t* SourceLine(const PictureView& source, int line) {
  const std::size_t pitch = source.pitch != 0 ? static_cast<std::size_t>(source.pitch)
                                              : RowBytes(source.size, source.bytes_per_pixel);
  return source.pixels + static_cast<std::size_t>(line) * pitch;
}

}  // namespace

// Builds the table for one axis; the constructor calls it once for columns and once for lines.
// Equal lengths take the enlarging branch with repeat 1, which gives every position a single full
// weight.
SharpScaler::Taps SharpScaler::TapsFor(int source_length, int target_length) {
  Taps taps;
  auto add = [&taps](int first, std::initializer_list<int> weights) {
    taps.first.push_back(first);
    taps.count.push_back(static_cast<int>(weights.size()));
    // Taken before the weights are appended, so it is the index of this position's first weight.
    taps.offset.push_back(static_cast<int>(taps.weights.size()));
    for (const int weight : weights)
      taps.weights.push_back(static_cast<std::uint16_t>(weight));
  };
  if (target_length >= source_length) {
    // Each source pixel is `repeat` pixels of an intermediate picture at least
    // as large as the target, which is filtered linearly down to it: output
    // pixel t samples it at its centre, between two of its pixels' centres.
    // Those centres are at most one output pixel apart, so only the output
    // pixel on an edge between two source pixels mixes them. (Repeating by
    // less than the target and filtering up would soften some edges over two
    // output pixels.)
    const int repeat = (target_length + source_length - 1) / source_length;
    const int repeated_length = source_length * repeat;
    for (int t = 0; t < target_length; ++t) {
      const double at = (t + 0.5) * repeated_length / target_length - 0.5;
      const int before = std::clamp(static_cast<int>(std::floor(at)), 0, repeated_length - 1);
      const double fraction = std::clamp(at - before, 0.0, 1.0);
      const int first = before / repeat;
      const int next = std::min(before + 1, repeated_length - 1) / repeat;
      const int weight_next = static_cast<int>(std::lround(fraction * kWeightOne));
      // Both neighbours are copies of one source pixel, or the second counts for nothing: a single
      // tap lets the filters copy instead of multiply.
      if (next == first || weight_next == 0) {
        add(first, {kWeightOne});
      } else if (weight_next == kWeightOne) {
        add(next, {kWeightOne});
      } else {
        add(first, {kWeightOne - weight_next, weight_next});
      }
    }
    return taps;
  }
  // Shrinking: output pixel t covers source positions [t, t + 1) * source /
  // target; each source pixel counts by how much of that it covers. In units
  // of 1/target of a source pixel everything is a whole number.
  for (int t = 0; t < target_length; ++t) {
    // Shrinking 5 to 2, output 0 spans units 0 to 5 and each source pixel is 2 units wide, so
    // pixels 0, 1 and 2 are covered by 2, 2 and 1 units.
    const std::int64_t start = static_cast<std::int64_t>(t) * source_length;
    const std::int64_t end = start + source_length;
    const int first = static_cast<int>(start / target_length);
    // `end` is exclusive; without the -1, a span that ends exactly on a pixel edge would take in a
    // further pixel with no coverage.
    const int last = static_cast<int>((end - 1) / target_length);
    taps.first.push_back(first);
    taps.count.push_back(last - first + 1);
    taps.offset.push_back(static_cast<int>(taps.weights.size()));
    int given = 0;
    for (int s = first; s <= last; ++s) {
      const std::int64_t covered = std::min(end, static_cast<std::int64_t>(s + 1) * target_length) -
                                   std::max(start, static_cast<std::int64_t>(s) * target_length);
      // The last pixel takes whatever truncation left over, so the weights sum to exactly
      // kWeightOne and a flat area keeps its value. In the 5 to 2 case they are 6553, 6553 and
      // 3278.
      const int weight =
          s == last ? kWeightOne - given : static_cast<int>(covered * kWeightOne / source_length);
      taps.weights.push_back(static_cast<std::uint16_t>(weight));
      given += weight;
    }
  }
  return taps;
}

SharpScaler::SharpScaler(PixelSize source, PixelSize target, int bytes_per_pixel)
    : source_(source), target_(target), bytes_per_pixel_(bytes_per_pixel) {
  // Must come before TapsFor, which divides by both lengths.
  if (source.width < 1 || source.height < 1 || target.width < 1 || target.height < 1 ||
      bytes_per_pixel < 1) {
    throw std::invalid_argument("pictures to scale need at least one pixel of one byte");
  }
  columns_ = TapsFor(source.width, target.width);
  lines_ = TapsFor(source.height, target.height);
  // One row for each source line, at the output's width, so that a changed line can be filtered
  // again without touching the others.
  rows_.resize(RowBytes(target, bytes_per_pixel) * static_cast<std::size_t>(source.height));
}

LineSpan SharpScaler::target_lines_reached(LineSpan source_lines) const {
  // These starting values form an empty span (first beyond last), which is returned when no output
  // line matches and makes the loop in scale_lines do nothing.
  int first = target_.height;
  int last = -1;
  for (int line = 0; line < target_.height; ++line) {
    const int taken_first = lines_.first[line];
    const int taken_last = taken_first + lines_.count[line] - 1;
    // Two inclusive ranges overlap. The taps only move forward from line to line, so the matching
    // output lines are contiguous and a first and last describe them fully.
    if (taken_first <= source_lines.last && taken_last >= source_lines.first) {
      first = std::min(first, line);
      last = line;
    }
  }
  return {first, last};
}

template <int kBytes>
void SharpScaler::filter_row_of(const std::uint8_t* source, std::uint8_t* row) const {
  // A known number of bytes a pixel lets the compiler copy and sum them
  // without a loop; 0 stands for any other number.
  const int bytes = kBytes != 0 ? kBytes : bytes_per_pixel_;
  for (int x = 0; x < target_.width; ++x) {
    const std::uint8_t* from = source + static_cast<std::size_t>(columns_.first[x]) * bytes;
    std::uint8_t* to = row + static_cast<std::size_t>(x) * bytes;
    const int count = columns_.count[x];
    if (count == 1) {
      std::memcpy(to, from, static_cast<std::size_t>(bytes));
      continue;
    }
    const std::uint16_t* weights = columns_.weights.data() + columns_.offset[x];
    for (int channel = 0; channel < bytes; ++channel) {
      // Starting at half a unit makes the shift round to nearest: 100 and 200 weighted 11833 and
      // 4551 give 128, where plain truncation would give 127.
      std::uint32_t sum = kWeightOne / 2;
      for (int tap = 0; tap < count; ++tap)
        sum += static_cast<std::uint32_t>(weights[tap]) * from[tap * bytes + channel];
      to[channel] = static_cast<std::uint8_t>(sum >> kWeightBits);
    }
  }
}

void SharpScaler::filter_row(const std::uint8_t* source, std::uint8_t* row) const {
  // With equal widths every column has a single full tap, so the whole row can be copied at once.
  if (target_.width == source_.width) {
    std::memcpy(row, source, RowBytes(target_, bytes_per_pixel_));
    return;
  }
  switch (bytes_per_pixel_) {
    case 4:
      filter_row_of<4>(source, row);
      break;
    case 3:
      filter_row_of<3>(source, row);
      break;
    default:
      filter_row_of<0>(source, row);
      break;
  }
}

// Writes only the output lines reached, each at its place counted from the top of `target`; the
// other lines there are left as they were, so the caller's buffer has to hold the previous result.
LineSpan SharpScaler::scale_lines(const PictureView& source, LineSpan source_lines,
                                  std::uint8_t* target, int target_pitch) {
  const std::size_t row_bytes = RowBytes(target_, bytes_per_pixel_);
  const std::size_t pitch = target_pitch != 0 ? static_cast<std::size_t>(target_pitch) : row_bytes;
  source_lines.first = std::max(source_lines.first, 0);
  source_lines.last = std::min(source_lines.last, source_.height - 1);
  // All the rows must be filtered before any mixing, since an output line may draw on several of
  // them.
  for (int line = source_lines.first; line <= source_lines.last; ++line)
    filter_row(SourceLine(source, line), rows_.data() + static_cast<std::size_t>(line) * row_bytes);

  const LineSpan reached = target_lines_reached(source_lines);
  for (int y = reached.first; y <= reached.last; ++y) {
    std::uint8_t* to = target + static_cast<std::size_t>(y) * pitch;
    // The rows a line draws on are adjacent in rows_, so each further tap is row_bytes on.
    const std::uint8_t* first_row =
        rows_.data() + static_cast<std::size_t>(lines_.first[y]) * row_bytes;
    const int count = lines_.count[y];
    if (count == 1) {
      std::memcpy(to, first_row, row_bytes);
      continue;
    }
    const std::uint16_t* weights = lines_.weights.data() + lines_.offset[y];
    if (count == 2) {
      // Most lines when enlarging: kept apart so that the loop vectorises.
      const std::uint8_t* second_row = first_row + row_bytes;
      const std::uint32_t first_weight = weights[0];
      const std::uint32_t second_weight = weights[1];
      for (std::size_t i = 0; i < row_bytes; ++i) {
        to[i] = static_cast<std::uint8_t>(
            (first_weight * first_row[i] + second_weight * second_row[i] + kWeightOne / 2) >>
            kWeightBits);
      }
      continue;
    }
    // Three or more taps occur only when shrinking, as enlarging mixes two source lines at most.
    for (std::size_t i = 0; i < row_bytes; ++i) {
      std::uint32_t sum = kWeightOne / 2;
      for (int tap = 0; tap < count; ++tap)
        sum += static_cast<std::uint32_t>(weights[tap]) * first_row[tap * row_bytes + i];
      to[i] = static_cast<std::uint8_t>(sum >> kWeightBits);
    }
  }
  return reached;
}

Picture ScaleSharply(const PictureView& source, PixelSize target) {
  // Constructed first, so that sizes below 1 throw before the output is allocated.
  SharpScaler scaler(source.size, target, source.bytes_per_pixel);
  Picture picture{target, source.bytes_per_pixel, {}};
  picture.pixels.resize(RowBytes(target, source.bytes_per_pixel) *
                        static_cast<std::size_t>(target.height));
  // A new scaler has no filtered rows yet, hence the span over every source line.
  scaler.scale_lines(source, {0, source.size.height - 1}, picture.pixels.data(), 0);
  return picture;
}

}  // namespace vel3::frontends
