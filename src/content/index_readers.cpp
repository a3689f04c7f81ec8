#include "content/index_readers.h"

#include <cstdint>

#include "platform/io_result.h"
#include "platform/program_global.h"
#include "platform/strings.h"
#include "shell/mag_state.h"

namespace vel3::content {

using platform::CheckIo;
using platform::CompareStr;
using platform::Str255;
using shell::MagState;

platform::TextFile IndexFile;
platform::Str255 IndexLine;
const platform::ProgramGlobal kIndexFileGlobal{IndexFile};
const platform::ProgramGlobal kIndexLineGlobal{IndexLine};

namespace {

constexpr std::string_view kEntryMarker = "\x15\x1C";
constexpr std::string_view kSectionEnd = "EOS";
constexpr std::string_view kDataEnd = "EOF";

bool Equals(Str255 a, Str255 b) {
  return CompareStr(a, b) == 0;
}

bool IndexEnded() {
  const bool ended = platform::TextEof(IndexFile);
  CheckIo();
  return ended;
}

template <std::size_t N>
void ReadIndexLine(platform::Str<N>& s) {
  platform::ReadLine(IndexFile, s);
  CheckIo();
}

}  // namespace

void LoadSection() {
  // Nothing checks the open: a failed one is reported by the check after the
  // first line read, with the open's error number.
  platform::OpenText(IndexFile, kIndexFileName);

  // Unlike LoadEntry, this search gives up at an "EOF" line; the scan below
  // then begins behind it.
  do {
    ReadIndexLine(IndexLine);
  } while (!Equals(IndexLine, MagState.SectionKey) && !IndexEnded() &&
           !Equals(IndexLine, kDataEnd));

  // EntryLines counts the entries read and keeps the count afterwards.
  MagState.EntryLines = 0;
  for (;;) {
    ReadIndexLine(IndexLine);
    if (Equals(IndexLine, kEntryMarker)) {
      ++MagState.EntryLines;
      ReadIndexLine(MagState.Titles[MagState.EntryLines]);
      // The author goes into IndexLine, so the end tests below look at it.
      ReadIndexLine(IndexLine);
      ReadIndexLine(MagState.Descriptions[MagState.EntryLines]);
    }
    // The length line of an entry is read at the top of the next turn, as an
    // ordinary line. The table capacity bounds the count as well, should a
    // caller ever pass a total outside 1-20.
    if (Equals(IndexLine, kSectionEnd) || IndexEnded() ||
        MagState.EntryLines == MagState.SectionTotal ||
        MagState.EntryLines == shell::kSectionCapacity || Equals(IndexLine, kDataEnd)) {
      break;
    }
  }

  platform::CloseText(IndexFile);
  CheckIo();
}

void LoadEntry() {
  platform::OpenText(IndexFile, kIndexFileName);

  // An "EOF" line does not stop this search.
  do {
    ReadIndexLine(IndexLine);
  } while (!Equals(IndexLine, MagState.SectionKey) && !IndexEnded());

  // Every line behind the key is looked at once, "EOS" and "EOF" included, so
  // the count runs on into later sections when this one has too few entries.
  int markers = 0;
  while (!IndexEnded() && markers < MagState.Selected) {
    ReadIndexLine(IndexLine);
    if (Equals(IndexLine, kEntryMarker))
      ++markers;
  }

  ReadIndexLine(MagState.EntryTitle);
  ReadIndexLine(MagState.EntryAuthor);
  ReadIndexLine(IndexLine);  // the description, dropped
  MagState.EntryLines = static_cast<std::int16_t>(platform::ReadInteger(IndexFile));
  platform::SkipLine(IndexFile);
  CheckIo();

  platform::CloseText(IndexFile);
  CheckIo();
}

}  // namespace vel3::content
