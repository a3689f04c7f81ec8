/*
 * Builds, cuts and compares length-prefixed strings by working on whole `Str255` values. Positions
 * and counts stay signed until they have been clamped, so negative arguments never reach an
 * unsigned length. Insertion and deletion split the string with `Head` and `CopyStr` and join the
 * pieces with `ConcatStr`.
 */
#include "platform/strings.h"

#include <algorithm>

namespace vel3::platform {
namespace {

constexpr int kMaxLength = 255;

// The first length characters of s (all of them when it is shorter).
Str255 Head(const Str255& s, int length) {
  Str255 head = s;
  head.set_length(static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(s.length()))));
  return head;
}

}  // namespace

void AssignStr(Str255& destination, Str255 source, int capacity) {
  destination = Head(source, capacity);
}

Str255 CopyStr(Str255 s, int index, int count) {
  index = std::max(index, 1);
  count = std::max(count, 0);
  if (index > s.length())
    return Str255();
  const int available = s.length() - index + 1;
  return Str255(s.text().substr(static_cast<std::size_t>(index - 1),
                                static_cast<std::size_t>(std::min(count, available))));
}

Str255 ConcatStr(Str255 a, Str255 b) {
  Str255 result = a;
  const int length = std::min(kMaxLength, a.length() + b.length());
  result.set_length(static_cast<std::size_t>(length));
  for (int i = a.length() + 1; i <= length; ++i)
    result[i] = b[i - a.length()];
  return result;
}

void InsertStr(Str255 source, Str255& s, int index, int capacity) {
  index = std::max(index, 1);
  const Str255 head = Head(s, index - 1);
  const Str255 rest = CopyStr(s, index, kMaxLength);
  // The tail is what gets lost when the result is too long. Inserting "XY" into "abcd" at 3 with
  // capacity 5 gives "abXYc".
  s = Head(ConcatStr(ConcatStr(head, source), rest), capacity);
}

void DeleteStr(Str255& s, int index, int count) {
  if (count <= 0 || index > kMaxLength)
    return;
  // Together with the index check above, this keeps index + count at 510 or less, so the sum below
  // cannot overflow.
  count = std::min(count, kMaxLength);
  index = std::max(index, 1);
  if (index > s.length())
    return;
  // Deleting 3 characters at 2 from "abcdef" joins "a" to the copy from 5, "ef".
  s = ConcatStr(Head(s, index - 1), CopyStr(s, index + count, kMaxLength));
}

int CompareStr(Str255 a, Str255 b) {
  const int shorter = std::min(a.length(), b.length());
  for (int i = 1; i <= shorter; ++i) {
    if (a[i] != b[i])
      return a[i] < b[i] ? -1 : 1;
  }
  return a.length() == b.length() ? 0 : (a.length() < b.length() ? -1 : 1);
}

Str255 CharToStr(std::uint8_t c) {
  Str255 s;
  s.set_length(1);
  s[1] = c;
  return s;
}

}  // namespace vel3::platform
