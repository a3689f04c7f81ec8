#pragma once

// The string routines of the magazine code. Text arguments are copies
// (`Str255` by value); a string of any capacity converts to one, and so does a
// literal. Positions are 1-based.

#include <cstddef>
#include <cstdint>

#include "platform/str.h"

namespace vel3::platform {

// Copies source into destination, cut to capacity characters (and to the
// destination's own capacity).
void AssignStr(Str255& destination, Str255 source, int capacity);
template <std::size_t N>
void AssignStr(Str<N>& destination, Str255 source, int capacity = N) {
  Str255 whole;
  AssignStr(whole, source, capacity);
  destination = whole;
}

// The characters of s from index on, at most count of them. An index below 1
// counts as 1, an index past the end gives the empty string, a negative count
// counts as 0.
Str255 CopyStr(Str255 s, int index, int count);

// a followed by b, cut to 255 characters.
Str255 ConcatStr(Str255 a, Str255 b);

// s becomes its first index - 1 characters, then source, then the rest of s,
// cut to capacity. An index below 1 counts as 1; one past the end appends.
void InsertStr(Str255 source, Str255& s, int index, int capacity);
template <std::size_t N>
void InsertStr(Str255 source, Str<N>& s, int index, int capacity = N) {
  Str255 whole = s;
  InsertStr(source, whole, index, capacity < static_cast<int>(N) ? capacity : static_cast<int>(N));
  s = whole;
}

// Removes count characters from index on, fewer when s ends sooner. No change
// when count <= 0 or index > 255; a count above 255 counts as 255 and an index
// below 1 as 1.
void DeleteStr(Str255& s, int index, int count);
template <std::size_t N>
void DeleteStr(Str<N>& s, int index, int count) {
  Str255 whole = s;
  DeleteStr(whole, index, count);
  s = whole;
}

// Negative when a < b, 0 when equal, positive when a > b: byte by byte over
// the shorter length, the first different byte deciding; when all agree, the
// shorter string is the smaller.
int CompareStr(Str255 a, Str255 b);

// The one-character string holding c.
Str255 CharToStr(std::uint8_t c);

struct NumberReading {
  std::int32_t value = 0;
  // 0 when every character was used; otherwise the 1-based position where
  // reading stopped (length + 1 when the text ended too early).
  std::uint16_t error_position = 0;
};

// Reads an optionally signed decimal number, or "$" and hexadecimal digits,
// after leading blanks. On an error the value is 0.
NumberReading ParseNumber(Str255 s);

}  // namespace vel3::platform
