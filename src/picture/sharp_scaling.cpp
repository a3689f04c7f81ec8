#include "picture/sharp_scaling.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <stdexcept>

namespace vel3::picture {
namespace {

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

// `to[i]` = `first[i]` and `second[i]` mixed by `second_weights[i]` of 256
// (0-255), written so that the compiler works on 16-bit lanes: 255 * 256 +
// 128 fits.
void MixBytes(const std::uint8_t* first, const std::uint8_t* second,
              const std::uint8_t* second_weights, std::size_t count, std::uint8_t* to) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint16_t second_weight = second_weights[i];
    to[i] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(first[i] * (256 - second_weight) +
                                                                 second[i] * second_weight + 128) >>
                                      8);
  }
}

// The same with one weight for every byte.
void MixLines(const std::uint8_t* first, const std::uint8_t* second, std::uint16_t second_weight,
              std::size_t count, std::uint8_t* to) {
  const std::uint16_t first_weight = 256 - second_weight;
  for (std::size_t i = 0; i < count; ++i) {
    to[i] = static_cast<std::uint8_t>(
        static_cast<std::uint16_t>(first[i] * first_weight + second[i] * second_weight + 128) >> 8);
  }
}

}  // namespace

SharpScaler::Taps SharpScaler::TapsFor(int source_length, int target_length) {
  Taps taps;
  auto add = [&taps](int first, std::initializer_list<int> weights) {
    taps.first.push_back(first);
    taps.count.push_back(static_cast<int>(weights.size()));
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
      if (next == first || weight_next == 0) {
        add(first, {kWeightOne});
      } else if (weight_next == kWeightOne) {
        add(next, {kWeightOne});
      } else {
        add(first, {kWeightOne - weight_next, weight_next});
        taps.most_taken = 2;
      }
    }
    return taps;
  }
  // Shrinking: output pixel t covers source positions [t, t + 1) * source /
  // target; each source pixel counts by how much of that it covers. In units
  // of 1/target of a source pixel everything is a whole number.
  for (int t = 0; t < target_length; ++t) {
    const std::int64_t start = static_cast<std::int64_t>(t) * source_length;
    const std::int64_t end = start + source_length;
    const int first = static_cast<int>(start / target_length);
    const int last = static_cast<int>((end - 1) / target_length);
    taps.first.push_back(first);
    taps.count.push_back(last - first + 1);
    taps.offset.push_back(static_cast<int>(taps.weights.size()));
    int given = 0;
    for (int s = first; s <= last; ++s) {
      const std::int64_t covered = std::min(end, static_cast<std::int64_t>(s + 1) * target_length) -
                                   std::max(start, static_cast<std::int64_t>(s) * target_length);
      const int weight =
          s == last ? kWeightOne - given : static_cast<int>(covered * kWeightOne / source_length);
      taps.weights.push_back(static_cast<std::uint16_t>(weight));
      given += weight;
    }
    taps.most_taken = std::max(taps.most_taken, last - first + 1);
  }
  return taps;
}

SharpScaler::Pairs SharpScaler::PairsFor(const Taps& taps) {
  Pairs pairs;
  for (std::size_t i = 0; i < taps.first.size(); ++i) {
    int first = taps.first[i];
    int next_weight = 0;
    if (taps.count[i] == 2) {
      // Rounded to eight bits, a weight never crosses a half: the nearer
      // pixel still weighs more, so no edge moves by the rounding.
      const int exact = taps.weights[taps.offset[i] + 1];
      next_weight = (exact + (kWeightOne >> 9)) >> (kWeightBits - 8);
      if (exact < kWeightOne / 2)
        next_weight = std::min(next_weight, 127);
      if (exact > kWeightOne / 2)
        next_weight = std::max(next_weight, 129);
      if (next_weight == 256) {
        ++first;
        next_weight = 0;
      }
    }
    pairs.first.push_back(first);
    pairs.next_weight.push_back(static_cast<std::uint8_t>(next_weight));
  }
  return pairs;
}

std::optional<SharpScaler::ColumnRuns> SharpScaler::RunsFor(const Pairs& pairs, int source_width) {
  ColumnRuns runs;
  runs.copies_at.assign(static_cast<std::size_t>(source_width), -1);
  runs.mixed_at.assign(static_cast<std::size_t>(source_width), -1);
  runs.next_weights.assign(static_cast<std::size_t>(source_width) * 4, 0);
  std::vector<int> copies(static_cast<std::size_t>(source_width), 0);
  const int target_width = static_cast<int>(pairs.first.size());
  for (int x = 0; x < target_width; ++x) {
    const auto source = static_cast<std::size_t>(pairs.first[x]);
    if (pairs.next_weight[x] == 0) {
      if (runs.copies_at[source] < 0)
        runs.copies_at[source] = x;
      if (++copies[source] > ColumnRuns::kLongestRun)
        return std::nullopt;
    } else {
      if (runs.mixed_at[source] >= 0)
        return std::nullopt;
      runs.mixed_at[source] = x;
      std::fill_n(runs.next_weights.begin() + static_cast<std::ptrdiff_t>(source * 4), 4,
                  pairs.next_weight[x]);
      runs.mixes = true;
    }
  }
  // A pixel that is only mixed into its left neighbour's mixed pixel has no
  // place of its own: it is written at the first place not yet taken, which
  // the next pixel's copies take again.
  int untaken = 0;
  for (int x = 0; x < source_width; ++x) {
    if (runs.copies_at[x] < 0)
      runs.copies_at[x] = runs.mixed_at[x] >= 0 ? runs.mixed_at[x] : untaken;
    if (runs.mixed_at[x] < 0)
      runs.mixed_at[x] = runs.copies_at[x] + std::max(copies[x] - 1, 0);
    untaken = std::max(untaken, runs.mixed_at[x] + 1);
  }
  return runs;
}

SharpScaler::SharpScaler(PixelSize source, PixelSize target, int bytes_per_pixel)
    : source_(source), target_(target), bytes_per_pixel_(bytes_per_pixel) {
  if (source.width < 1 || source.height < 1 || target.width < 1 || target.height < 1 ||
      bytes_per_pixel < 1) {
    throw std::invalid_argument("pictures to scale need at least one pixel of one byte");
  }
  columns_ = TapsFor(source.width, target.width);
  lines_ = TapsFor(source.height, target.height);
  row_pitch_ = RowBytes(target, bytes_per_pixel);
  if (columns_.most_taken <= 2 && bytes_per_pixel == 4 && target.width != source.width)
    column_runs_ = RunsFor(PairsFor(columns_), source.width);
  if (column_runs_) {
    mixed_pixels_.resize(RowBytes(source, bytes_per_pixel));
    row_pitch_ += ColumnRuns::kLongestRun * static_cast<std::size_t>(bytes_per_pixel);
  }
  if (lines_.most_taken <= 2)
    line_pairs_ = PairsFor(lines_);
  rows_.resize(row_pitch_ * static_cast<std::size_t>(source.height));
}

LineSpan SharpScaler::target_lines_reached(LineSpan source_lines) const {
  int first = target_.height;
  int last = -1;
  for (int line = 0; line < target_.height; ++line) {
    const int taken_first = lines_.first[line];
    const int taken_last = taken_first + lines_.count[line] - 1;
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
      std::uint32_t sum = kWeightOne / 2;
      for (int tap = 0; tap < count; ++tap)
        sum += static_cast<std::uint32_t>(weights[tap]) * from[tap * bytes + channel];
      to[channel] = static_cast<std::uint8_t>(sum >> kWeightBits);
    }
  }
}

void SharpScaler::filter_row_in_runs(const std::uint8_t* source, std::uint8_t* row) {
  // Every pixel mixed with the next first, over the whole line at once, then
  // each pixel's copies written as one run of the longest length (the next
  // pixel's run writes over what is too many) and its mixed pixel after them.
  constexpr std::size_t kBytes = 4;
  const auto width = static_cast<std::size_t>(source_.width);
  const std::uint8_t* mixed = source;
  if (column_runs_->mixes) {
    MixBytes(source, source + kBytes, column_runs_->next_weights.data(), (width - 1) * kBytes,
             mixed_pixels_.data());
    std::memcpy(mixed_pixels_.data() + (width - 1) * kBytes, source + (width - 1) * kBytes, kBytes);
    mixed = mixed_pixels_.data();
  }
  const int* copies_at = column_runs_->copies_at.data();
  const int* mixed_at = column_runs_->mixed_at.data();
  for (std::size_t x = 0; x < width; ++x) {
    std::uint32_t pixel = 0;
    std::uint32_t mixed_pixel = 0;
    std::memcpy(&pixel, source + x * kBytes, kBytes);
    std::memcpy(&mixed_pixel, mixed + x * kBytes, kBytes);
    std::uint8_t* run = row + static_cast<std::size_t>(copies_at[x]) * kBytes;
    for (int copy = 0; copy < ColumnRuns::kLongestRun; ++copy)
      std::memcpy(run + copy * kBytes, &pixel, kBytes);
    std::memcpy(row + static_cast<std::size_t>(mixed_at[x]) * kBytes, &mixed_pixel, kBytes);
  }
}

void SharpScaler::filter_row(const std::uint8_t* source, std::uint8_t* row) {
  if (target_.width == source_.width) {
    std::memcpy(row, source, RowBytes(target_, bytes_per_pixel_));
    return;
  }
  if (column_runs_) {
    filter_row_in_runs(source, row);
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

void SharpScaler::make_line(int y, std::uint8_t* to) const {
  const std::size_t row_bytes = RowBytes(target_, bytes_per_pixel_);
  if (line_pairs_) {
    const std::uint8_t* first_row =
        rows_.data() + static_cast<std::size_t>(line_pairs_->first[y]) * row_pitch_;
    const std::uint8_t weight = line_pairs_->next_weight[y];
    if (weight == 0) {
      std::memcpy(to, first_row, row_bytes);
    } else {
      MixLines(first_row, first_row + row_pitch_, weight, row_bytes, to);
    }
    return;
  }
  const std::uint8_t* first_row =
      rows_.data() + static_cast<std::size_t>(lines_.first[y]) * row_pitch_;
  const int count = lines_.count[y];
  const std::uint16_t* weights = lines_.weights.data() + lines_.offset[y];
  for (std::size_t i = 0; i < row_bytes; ++i) {
    std::uint32_t sum = kWeightOne / 2;
    for (int tap = 0; tap < count; ++tap)
      sum += static_cast<std::uint32_t>(weights[tap]) * first_row[tap * row_pitch_ + i];
    to[i] = static_cast<std::uint8_t>(sum >> kWeightBits);
  }
}

LineSpan SharpScaler::scale_lines(const PictureView& source, LineSpan source_lines,
                                  std::uint8_t* target, int target_pitch) {
  const std::size_t row_bytes = RowBytes(target_, bytes_per_pixel_);
  const std::size_t pitch = target_pitch != 0 ? static_cast<std::size_t>(target_pitch) : row_bytes;
  source_lines.first = std::max(source_lines.first, 0);
  source_lines.last = std::min(source_lines.last, source_.height - 1);
  for (int line = source_lines.first; line <= source_lines.last; ++line)
    filter_row(SourceLine(source, line),
               rows_.data() + static_cast<std::size_t>(line) * row_pitch_);

  const LineSpan reached = target_lines_reached(source_lines);
  for (int y = reached.first; y <= reached.last; ++y)
    make_line(y, target + static_cast<std::size_t>(y) * pitch);
  return reached;
}

Picture ScaleSharply(const PictureView& source, PixelSize target) {
  SharpScaler scaler(source.size, target, source.bytes_per_pixel);
  Picture picture{target, source.bytes_per_pixel, {}};
  picture.pixels.resize(RowBytes(target, source.bytes_per_pixel) *
                        static_cast<std::size_t>(target.height));
  scaler.scale_lines(source, {0, source.size.height - 1}, picture.pixels.data(), 0);
  return picture;
}

}  // namespace vel3::picture
