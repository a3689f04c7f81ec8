/*
 * Splits a SAUCE record off the end of a file's bytes, reads it into typed fields and spells those
 * out as name and value pairs. SplitSauce reads fixed offsets through small helpers that check no
 * bounds, so its size test has to come before them. The art it returns is a view into the caller's
 * bytes, which must outlive it, while the record owns copies of its texts. SauceFields needs such
 * a record alone.
 */
#include "tools/importers/sauce.h"

#include <array>
#include <string_view>

namespace vel3::tools {

namespace {

constexpr std::string_view kRecordId = "SAUCE00";
constexpr std::string_view kCommentId = "COMNT";
constexpr std::uint8_t kCharacterData = 1;

// The view borrows `bytes` and copies nothing; offset + length must not pass their end.
std::string_view Field(std::span<const std::uint8_t> bytes, std::size_t offset,
                       std::size_t length) {
  return std::string_view(reinterpret_cast<const char*>(bytes.data()) + offset, length);
}

// SAUCE text fields are padded with blanks (or NULs).
std::string Trimmed(std::string_view field) {
  // The explicit length 2 keeps the NUL in the set; a view made from the bare literal would stop
  // before it and trim blanks only.
  const std::size_t end = field.find_last_not_of(std::string_view(" \0", 2));
  // A field that is all padding gives an empty string. Leading blanks stay.
  return std::string(end == std::string_view::npos ? std::string_view() : field.substr(0, end + 1));
}

// Low byte first: 50h 00h is 80. Needs offset + 1 to be within `bytes`.
std::uint16_t Word(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

std::uint32_t DoubleWord(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::uint32_t>(Word(bytes, offset)) |
         static_cast<std::uint32_t>(Word(bytes, offset + 2)) << 16;
}

std::string DataTypeName(std::uint8_t type) {
  static constexpr std::string_view kNames[] = {"none",   "character", "bitmap",
                                                "vector", "audio",     "binary text",
                                                "XBin",   "archive",   "executable"};
  // The names cover types 0 to 8; from 9 on the answer is "unknown".
  return type < std::size(kNames) ? std::string(kNames[type]) : "unknown";
}

// The file types of character art, the only kind whose types the reader reads.
std::string FileTypeName(std::uint8_t data_type, std::uint8_t type) {
  static constexpr std::string_view kCharacterNames[] = {"ASCII",      "ANSi",    "ANSiMation",
                                                         "RIP script", "PCBoard", "Avatar",
                                                         "HTML",       "source",  "TundraDraw"};
  // The same number means something else under another data type, so type 1 is "ANSi" for
  // character data and "-" for the rest.
  if (data_type == kCharacterData && type < std::size(kCharacterNames))
    return std::string(kCharacterNames[type]);
  return "-";
}

// By the value of the flags' bits, as LetterSpacing and AspectRatio number them.
constexpr std::array<std::string_view, 4> kLetterSpacingNames{"not given", "8 dots", "9 dots",
                                                              "invalid (bits 1-2 both set)"};
constexpr std::array<std::string_view, 4> kAspectRatioNames{
    "not given", "legacy (stretched as on a 4:3 monitor)", "square pixels",
    "invalid (bits 3-4 both set)"};

// "1996-04-12" for a date of eight digits, the field as it stands otherwise.
std::string ShownDate(const std::string& date) {
  // Tests for eight digits only, not for a real month or day.
  if (date.size() != 8 || date.find_first_not_of("0123456789") != std::string::npos)
    return date;
  return date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6, 2);
}

}  // namespace

LetterSpacing SauceRecord::letter_spacing() const {
  // The mask leaves 0 to 3, one value for each enumerator, so SauceFields can index its four names
  // without a check. Flags of 0Ch give 2, nine dots.
  return static_cast<LetterSpacing>((flags >> 1) & 0x03);
}

AspectRatio SauceRecord::aspect_ratio() const {
  // Flags of 0Ch give 1 here, the legacy ratio.
  return static_cast<AspectRatio>((flags >> 3) & 0x03);
}

bool SauceRecord::names_another_font() const {
  // A record that names no font counts as the reader's own. The comparison is exact, so any other
  // spelling or variant counts as another font.
  return !font_name.empty() && font_name != "IBM VGA" && font_name != "IBM VGA 437";
}

SauceSplit SplitSauce(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kSauceRecordBytes)
    return {bytes, std::nullopt};
  const std::span<const std::uint8_t> record = bytes.last(kSauceRecordBytes);
  if (Field(record, 0, kRecordId.size()) != kRecordId)
    return {bytes, std::nullopt};

  SauceRecord sauce;
  // Each offset is the one before plus its width: the 7 bytes of the id, then 7 + 35 = 42, 42 + 20
  // = 62, 62 + 20 = 82 and 82 + 8 = 90.
  sauce.title = Trimmed(Field(record, 7, 35));
  sauce.author = Trimmed(Field(record, 42, 20));
  sauce.group = Trimmed(Field(record, 62, 20));
  sauce.date = Trimmed(Field(record, 82, 8));
  sauce.file_size = DoubleWord(record, 90);
  sauce.data_type = record[94];
  sauce.file_type = record[95];
  sauce.width_columns = Word(record, 96);
  sauce.height_lines = Word(record, 98);
  sauce.info3 = Word(record, 100);
  sauce.info4 = Word(record, 102);
  sauce.flags = record[kSauceFlagsOffset];
  sauce.font_name = Trimmed(Field(record, kSauceFontOffset, 22));
  const std::size_t comment_lines = record[104];

  std::size_t content_end = bytes.size() - kSauceRecordBytes;
  // Two comment lines take 5 + 2 * 64 = 133 bytes.
  const std::size_t comment_bytes = kCommentId.size() + comment_lines * kSauceCommentLineBytes;
  // The size is compared before the subtraction, which would wrap around in a short file. When the
  // block is not there, the record still counts, with no comments, and the art ends right before
  // it.
  if (comment_lines > 0 && content_end >= comment_bytes &&
      Field(bytes, content_end - comment_bytes, kCommentId.size()) == kCommentId) {
    const std::size_t first_line = content_end - comment_lines * kSauceCommentLineBytes;
    for (std::size_t line = 0; line < comment_lines; ++line) {
      sauce.comments.push_back(Trimmed(
          Field(bytes, first_line + line * kSauceCommentLineBytes, kSauceCommentLineBytes)));
    }
    content_end -= comment_bytes;
  }
  // Copied once content_end has moved back, so it takes in the comment block as well as the
  // record; AnsiArtOf writes these bytes out again.
  sauce.bytes = std::string(Field(bytes, content_end, bytes.size() - content_end));
  // A 1Ah in front of the record is not cut off and stays at the end of the content.
  return {bytes.first(content_end), std::move(sauce)};
}

std::vector<std::pair<std::string, std::string>> SauceFields(const SauceRecord& record) {
  std::vector<std::pair<std::string, std::string>> fields{
      {"title", record.title},
      {"author", record.author},
      {"group", record.group},
      {"date", ShownDate(record.date)},
      {"file size", std::to_string(record.file_size) + " bytes"},
      {"data type", std::to_string(record.data_type) + " (" + DataTypeName(record.data_type) + ")"},
      {"file type", std::to_string(record.file_type) + " (" +
                        FileTypeName(record.data_type, record.file_type) + ")"},
      {"width", std::to_string(record.width_columns)},
      {"height", std::to_string(record.height_lines)},
      {"info 3 and 4", std::to_string(record.info3) + ", " + std::to_string(record.info4)},
      {"iCE colours", record.ice_colours() ? "yes" : "no"},
      {"letter spacing",
       std::string(kLetterSpacingNames[static_cast<std::size_t>(record.letter_spacing())])},
      {"aspect ratio",
       std::string(kAspectRatioNames[static_cast<std::size_t>(record.aspect_ratio())])},
      {"font", record.font_name.empty() ? "not given" : record.font_name},
  };
  // The name "comment" repeats for each line, which is why the fields are a list of pairs and not
  // a map.
  for (const std::string& comment : record.comments)
    fields.emplace_back("comment", comment);
  return fields;
}

}  // namespace vel3::tools
