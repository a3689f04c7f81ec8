/*
 * Walks the index bytes with a cursor, LineReader, that only moves forward. Both models skip lines
 * up to the key; ModelLoadSection then collects a title and a description behind each marker line,
 * while ModelLoadEntry passes the selected number of markers and reads one entry. The order of the
 * reader calls mirrors the layout of an entry, so adding or dropping one shifts every later field.
 */
#include "index_model.h"

#include "platform/strings.h"

namespace vel3::fuzz {
namespace {

constexpr char kCr = '\x0D';
constexpr char kLf = '\x0A';
constexpr char kCtrlZ = '\x1A';
constexpr std::string_view kMarker = "\x15\x1C";

class LineReader {
 public:
  explicit LineReader(std::string_view file) : file_(file) {}

  bool Ended() const { return at_ >= file_.size() || file_[at_] == kCtrlZ; }

  // A lone LF does not end a line and stays in the text; with capacity 30, a 40-character line
  // gives its first 30 and the rest is skipped.
  std::string Line(std::size_t capacity) {
    std::string line;
    while (line.size() < capacity && at_ < file_.size() && file_[at_] != kCr &&
           file_[at_] != kCtrlZ) {
      line += file_[at_++];
    }
    SkipLine();
    return line;
  }

  void SkipLine() {
    while (at_ < file_.size() && file_[at_] != kCtrlZ) {
      if (file_[at_++] == kCr) {
        if (at_ < file_.size() && file_[at_] == kLf)
          ++at_;
        return;
      }
    }
  }

  // The token behind blanks and control bytes; empty at the end.
  std::string Token() {
    while (at_ < file_.size() && Byte(at_) <= 0x20 && file_[at_] != kCtrlZ)
      ++at_;
    std::string token;
    while (token.size() < 32 && at_ < file_.size() && Byte(at_) > 0x20)
      token += file_[at_++];
    return token;
  }

 private:
  unsigned Byte(std::size_t at) const { return static_cast<unsigned char>(file_[at]); }

  std::string_view file_;
  std::size_t at_ = 0;
};

}  // namespace

SectionReading ModelLoadSection(std::string_view file, std::string_view key, int total) {
  LineReader reader(file);
  std::string line;
  do {
    line = reader.Line(255);
  } while (line != key && !reader.Ended() && line != "EOF");

  SectionReading reading;
  // The count must equal total to stop: with total 0, a marker on the first line makes entries 1,
  // so the scan runs on to another stop.
  for (;;) {
    line = reader.Line(255);
    if (line == kMarker) {
      const int n = ++reading.entries;
      reading.titles[n] = reader.Line(30);
      // Replaces the marker in the test below, so "EOS" here ends the scan after this entry.
      line = reader.Line(255);
      reading.descriptions[n] = reader.Line(78);
    }
    // Past the callers' 1..20, the table's 20 slots still bound the scan.
    if (line == "EOS" || reader.Ended() || reading.entries == total ||
        reading.entries == kModelSlots || line == "EOF") {
      return reading;
    }
  }
}

EntryReading ModelLoadEntry(std::string_view file, std::string_view key, int selected) {
  LineReader reader(file);
  std::string line;
  do {
    line = reader.Line(255);
  } while (line != key && !reader.Ended());

  // A selected of 0 or less passes no marker, so the title is the line right after the key.
  for (int markers = 0; !reader.Ended() && markers < selected;) {
    if (reader.Line(255) == kMarker)
      ++markers;
  }

  EntryReading reading;
  reading.title = reader.Line(30);
  reading.author = reader.Line(30);
  reader.Line(255);
  const std::string token = reader.Token();
  if (!token.empty()) {
    const platform::NumberReading number = platform::ParseNumber(platform::Str255(token));
    reading.bad_number = number.error_position != 0;
    reading.length = reading.bad_number ? 0 : number.value;
  }
  return reading;
}

}  // namespace vel3::fuzz
