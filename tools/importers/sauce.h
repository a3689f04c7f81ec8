#pragma once

// SAUCE, the metadata record scene art carries after its 1Ah end: 128 bytes
// starting "SAUCE00", with an optional comment block ("COMNT" and 64 bytes a
// line) in front of it. Every field is read; the bytes are kept as they stand
// so that the record can be written back unchanged.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace vel3::tools {

// Bits 1-2 of the flags of character art: the letter spacing it was drawn for.
enum class LetterSpacing { kNotGiven, kEightDots, kNineDots, kInvalid };
// Bits 3-4: how its pixels are meant to be shown.
enum class AspectRatio { kNotGiven, kLegacy, kSquare, kInvalid };

struct SauceRecord {
  // Text fields as the record holds them (code page 437), without the blanks
  // or NULs that pad them.
  std::string title;
  std::string author;
  std::string group;
  // CCYYMMDD.
  std::string date;
  // The size of the art without the record, as its writer counted it.
  std::uint32_t file_size = 0;
  std::uint8_t data_type = 0;
  std::uint8_t file_type = 0;
  // TInfo1 and TInfo2: the width and height of character and binary text.
  std::uint16_t width_columns = 0;
  std::uint16_t height_lines = 0;
  std::uint16_t info3 = 0;
  std::uint16_t info4 = 0;
  std::uint8_t flags = 0;
  // TInfoS: the font the art was drawn in ("IBM VGA", "Amiga Topaz 1", ...).
  std::string font_name;
  std::vector<std::string> comments;
  // The comment block (when there is one) and the record, byte for byte.
  std::string bytes;

  // Bit 0 of the flags: attribute bit 7 brightens the background instead of
  // blinking (iCE colours).
  bool ice_colours() const { return (flags & 0x01) != 0; }
  LetterSpacing letter_spacing() const;
  AspectRatio aspect_ratio() const;
  // Whether it names a font other than the IBM VGA font the reader draws in.
  bool names_another_font() const;
};

inline constexpr std::size_t kSauceRecordBytes = 128;
inline constexpr std::size_t kSauceCommentLineBytes = 64;
// Where the fields the findings point at stand in the record.
inline constexpr std::size_t kSauceFlagsOffset = 105;
inline constexpr std::size_t kSauceFontOffset = 106;

struct SauceSplit {
  // The art itself: everything before the record and its comment block.
  std::span<const std::uint8_t> content;
  std::optional<SauceRecord> record;
};

// Finds a SAUCE record in the last 128 bytes, with the comment block in
// front of it when the record counts one and the block is there.
SauceSplit SplitSauce(std::span<const std::uint8_t> bytes);

// Every field of the record by name, in the record's order, for people:
// {"title", "Harbour lights"}, {"date", "1996-04-12"}, {"iCE colours", "yes"},
// ..., then one {"comment", LINE} per comment line. Texts stay code page 437
// bytes.
std::vector<std::pair<std::string, std::string>> SauceFields(const SauceRecord& record);

}  // namespace vel3::tools
