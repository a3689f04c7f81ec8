/*
 * Checks an entry's texts and its length against what the magazine can show. EntryTextFaults
 * gathers the faults of one field, with the limit from CharacterLimit and the name for its
 * messages from FieldName, and returns an empty list when it finds none. Errors and warnings share
 * that list, told apart by severity. EntryRowsFault gives at most one message.
 */
#include "tools/pack/entry_text.h"

#include <cstdio>

#include "shell/section_table.h"

namespace vel3::tools {
namespace {

std::size_t CharacterLimit(EntryField field) {
  switch (field) {
    case EntryField::kTitle:
      return kTitleCharacters;
    case EntryField::kAuthor:
      return kAuthorCharacters;
    case EntryField::kDescription:
      return kDescriptionCharacters;
  }
  return 0;
}

bool IsPlainPrintable(unsigned char byte) {
  return byte >= 0x20 && byte <= 0x7E;
}

std::string HexByte(unsigned char byte) {
  char text[8];
  std::snprintf(text, sizeof text, "%02Xh", byte);
  return text;
}

// Lines the readers compare with the section keys and the end words.
bool ReadsAsStructure(std::string_view text) {
  // The whole text has to match, case included: "EOS" is caught here, "EOS 2" is not.
  if (text == "EOS" || text == "EOF")
    return true;
  for (const shell::SectionRow& row : shell::SectionTable) {
    if (text == row.key)
      return true;
  }
  return false;
}

}  // namespace

const char* FieldName(EntryField field) {
  switch (field) {
    case EntryField::kTitle:
      return "title";
    case EntryField::kAuthor:
      return "author";
    case EntryField::kDescription:
      return "description";
  }
  return "";
}

std::vector<TextFault> EntryTextFaults(EntryField field, std::string_view text) {
  std::vector<TextFault> faults;
  const std::string name = FieldName(field);
  const std::size_t limit = CharacterLimit(field);

  for (std::size_t index = 0; index < text.size(); ++index) {
    const auto byte = static_cast<unsigned char>(text[index]);
    if (!IsPlainPrintable(byte)) {
      // A tab in third place is reported as the control byte 09h at character 3; 7Fh counts as a
      // control byte too.
      const std::string kind = byte < 0x80 ? "the control byte " : "the byte beyond ASCII ";
      faults.push_back({Severity::kError, "the " + name + " holds " + kind + HexByte(byte) +
                                              " at character " + std::to_string(index + 1) +
                                              "; only plain printable ASCII is shown as written"});
      // The scan stops at the first bad byte, so a text gets one fault of this kind at most, but
      // the length and structure tests below still run.
      break;
    }
  }
  // At most one length fault comes out, since the warnings are tried only within the hard limit: a
  // title of 25 characters gets the viewer's warning, one of 31 only the error.
  if (text.size() > limit) {
    faults.push_back({Severity::kError, "the " + name + " has " + std::to_string(text.size()) +
                                            " characters, more than " + std::to_string(limit)});
  } else if (field == EntryField::kTitle && text.size() > kViewerCharacters) {
    faults.push_back({Severity::kWarning, "the title has " + std::to_string(text.size()) +
                                              " characters; the viewer shows its first " +
                                              std::to_string(kViewerCharacters) +
                                              " and the rest wraps into the row the page covers"});
  } else if (field == EntryField::kDescription && text.size() > kCentredDescriptionCharacters) {
    // From a start at column 38 - length / 2, 69 characters begin at column 4 and 70 at column 3.
    faults.push_back(
        {Severity::kWarning,
         "the description has " + std::to_string(text.size()) + " characters, more than " +
             std::to_string(kCentredDescriptionCharacters) +
             ": centred, it starts left of the list's blanked row and leaves characters behind"});
  }
  if (field == EntryField::kTitle && text.empty())
    faults.push_back({Severity::kError, "the title is empty"});
  if (ReadsAsStructure(text)) {
    faults.push_back({Severity::kError, "the " + name + " \"" + std::string(text) +
                                            "\" reads as a section key or end line of the index"});
  }
  return faults;
}

std::optional<std::string> EntryRowsFault(long rows) {
  // Both ends of the range pass: 1 row and 255 rows are fine.
  if (rows < 1)
    return "the entry has " + std::to_string(rows) + " rows; it needs at least 1";
  if (rows > kMostEntryRows) {
    return "the entry has " + std::to_string(rows) + " rows; the viewer shows at most " +
           std::to_string(kMostEntryRows);
  }
  return std::nullopt;
}

}  // namespace vel3::tools
