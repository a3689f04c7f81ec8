/*
 * Separates trailing SAUCE metadata from the bytes of an art file. SplitSauce checks the last 128
 * bytes for the record id, copies the fields out, and then steps back over the comment block if it
 * is in place. Without the id, the whole input comes back as content. That content is a view into
 * the caller's bytes, which must outlive it.
 */
#include "tools/ansi/sauce.h"

#include <string>
#include <string_view>

namespace vel3::tools {

namespace {

constexpr std::size_t kRecordBytes = 128;
constexpr std::size_t kCommentLineBytes = 64;
constexpr std::string_view kRecordId = "SAUCE00";
constexpr std::string_view kCommentId = "COMNT";

std::string_view Field(std::span<const std::uint8_t> bytes, std::size_t offset,
                       std::size_t length) {
  return std::string_view(reinterpret_cast<const char*>(bytes.data()) + offset, length);
}

// SAUCE text fields are padded with blanks (or NULs).
std::string Trimmed(std::string_view field) {
  // The explicit length of 2 keeps the NUL in the set; a plain literal would end before it.
  const std::size_t end = field.find_last_not_of(std::string_view(" \0", 2));
  return std::string(end == std::string_view::npos ? std::string_view() : field.substr(0, end + 1));
}

std::uint16_t Word(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

}  // namespace

SauceSplit SplitSauce(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kRecordBytes)
    return {bytes, std::nullopt};
  const std::span<const std::uint8_t> record = bytes.last(kRecordBytes);
  if (Field(record, 0, kRecordId.size()) != kRecordId)
    return {bytes, std::nullopt};

  SauceRecord sauce;
  sauce.title = Trimmed(Field(record, 7, 35));
  sauce.author = Trimmed(Field(record, 42, 20));
  sauce.group = Trimmed(Field(record, 62, 20));
  sauce.data_type = record[94];
  sauce.file_type = record[95];
  sauce.width_columns = Word(record, 96);
  sauce.height_lines = Word(record, 98);
  sauce.flags = record[105];
  const std::size_t comment_lines = record[104];

  std::size_t content_end = bytes.size() - kRecordBytes;
  const std::size_t comment_bytes = kCommentId.size() + comment_lines * kCommentLineBytes;
  // The size test keeps the subtraction below from wrapping. Two comment lines need 5 + 2 * 64 =
  // 133 bytes. If the block's id is not there, the bytes stay in the content and no comments are
  // returned.
  if (comment_lines > 0 && content_end >= comment_bytes &&
      Field(bytes, content_end - comment_bytes, kCommentId.size()) == kCommentId) {
    const std::size_t first_line = content_end - comment_lines * kCommentLineBytes;
    for (std::size_t line = 0; line < comment_lines; ++line) {
      sauce.comments.push_back(
          Trimmed(Field(bytes, first_line + line * kCommentLineBytes, kCommentLineBytes)));
    }
    content_end -= comment_bytes;
  }
  return {bytes.first(content_end), std::move(sauce)};
}

}  // namespace vel3::tools
