/*
 * Replays an ANSI file through the importer and records the steps that viewers are known to draw
 * differently. FindCompatDifferences works out the drawing width and gives ImportAnsi a watcher
 * that passes each step to DifferenceFinder. The steps have to arrive in file order, because the
 * wrap state and a pending wide line carry over from one to the next. Findings read from the SAUCE
 * record are appended last. A finding holds only a code and a place; its wording comes from the
 * rule table when DescribeCompatFinding builds the text.
 */
#include "tools/importers/ansi_compat.h"

#include <optional>

#include "tools/importers/ansi_art.h"
#include "tools/importers/sauce.h"

namespace vel3::tools {
namespace {

// RuleOf indexes this table by the enum's value, so a new CompatCode needs its entry at the same
// position, and the size 10 raised here and in CompatRules. The texts carry no closing full stop,
// since DescribeCompatFinding joins them into sentences and adds it.
constexpr std::array<CompatRule, 10> kRules{{
    {CompatCode::kFullRowCrLf, "full-row-crlf",
     "a row written to its last cell (column 80, or the SAUCE width) followed by CR LF, or by a "
     "lone CR or LF",
     "the cursor wraps to the next row as the last cell is written, so the line end after it "
     "leaves an empty row (ANSI.SYS; ansilove draws it so too)",
     "viewers that follow the VT100 (xterm-like terminals and the viewers built on them) keep the "
     "cursor in the last column until the next character, so the line end only ends the row: "
     "one row fewer",
     "leave out the line end after a full row (both wrap there), or end the row a cell short"},
    {CompatCode::kCursorPastMargin, "cursor-past-margin",
     "a cursor-forward (ESC[nC) that reaches or crosses column 80",
     "the cursor carries on at column 1 of the next row",
     "VT100-like viewers stop the cursor at column 80, so what follows overwrites the row's end",
     "go to the next row with CR LF or ESC[row;1H instead of moving forward past the margin"},
    {CompatCode::kEraseLineBackground, "erase-line-background",
     "an erase in line (ESC[K) while a background colour is set",
     "the cells from the cursor to column 80 become blanks in the current colours, as under "
     "ANSI.SYS",
     "ansilove-like renderers leave the cells as they were; terminals erase to their own width, "
     "in the default background unless they erase in the current colour",
     "write the blanks in that colour instead of erasing"},
    {CompatCode::kNulByte, "nul-byte", "a NUL byte (00h) in the art",
     "it is a cell of code 0, drawn blank, and the cursor moves on one column",
     "terminals and the viewers built on them drop NULs, so the rest of the row shifts left",
     "write a blank (20h) or move the cursor with ESC[nC"},
    {CompatCode::kTrueColour, "true-colour",
     "a 24-bit colour code (PabloDraw's ESC[0;R;G;Bt or ESC[1;R;G;Bt, or SGR 38;2 or 48;2)",
     "the cell takes the nearest of the 16 text colours",
     "PabloDraw, the icy tools and 24-bit terminals draw the exact colour; to xterm ESC[...t is a "
     "window operation, and most other viewers ignore it, so the cell keeps the colour before it",
     "keep to the 16 colours (SGR 30-37 and 40-47, with bold) in art made for text mode"},
    {CompatCode::kBlinkWithoutIce, "blink-without-ice",
     "blink (SGR 5 or 6) in a file without the SAUCE iCE flag",
     "the cell blinks, as on DOS (attribute bit 7)",
     "picture renderers such as ansilove draw it steady; viewers that default to iCE colours show "
     "a bright background, and many terminals do not blink at all",
     "set the iCE flag in the SAUCE record when bright backgrounds are meant, or leave blink out"},
    {CompatCode::kWideWithoutSauce, "wide-without-sauce",
     "a line wider than 80 columns in a file whose SAUCE record gives no width",
     "the line wraps at column 80 onto the next row, as on an 80-column DOS screen",
     "viewers that size the picture by its longest line draw it on one row",
     "give the width in the SAUCE record (TInfo1); the manifest's crop = true then keeps the left "
     "80 columns"},
    {CompatCode::kSauceLetterSpacing, "sauce-letter-spacing",
     "the SAUCE letter-spacing flag (8 or 9 dots a letter)",
     "the reader always draws its own 9-dot cells on a 720x400 screen; the flag has no meaning "
     "inside the magazine",
     "ansilove and the SAUCE-aware viewers draw 8- or 9-dot letters as the flag says",
     "draw the art so that it reads in 9-dot letters (only C0h-DFh repeat their eighth column); "
     "the flag may stay for other viewers"},
    {CompatCode::kSauceAspectRatio, "sauce-aspect-ratio",
     "the SAUCE aspect-ratio flag (legacy stretching or square pixels)",
     "the reader always shows its 720x400 screen in a 4:3 shape; the flag has no meaning inside "
     "the magazine",
     "SAUCE-aware viewers stretch the picture as on a 4:3 monitor or show square pixels, as the "
     "flag says",
     "nothing to change for the reader; the flag may stay for other viewers"},
    {CompatCode::kSauceFont, "sauce-font", "a SAUCE font name other than IBM VGA",
     "the reader draws the art in its own font, the IBM VGA 8x16 glyphs with the magazine's logo "
     "letter; the named font is not used",
     "SAUCE-aware viewers draw it in the font it names (an Amiga font, a code page of its own)",
     "draw the art for the IBM VGA font and code page 437, or expect its letters to look "
     "different in the reader"},
}};

// The attribute's high nibble: 17h gives 10h, a blue background, while the default 07h gives 0.
constexpr std::uint8_t kBackgroundBits = 0xF0;

// A missing count and a count of 0 both mean one step, so ESC[C and ESC[0C move as far as ESC[1C.
int CountOf(const std::vector<int>& parameters) {
  return parameters.empty() || parameters[0] == 0 ? 1 : parameters[0];
}

// Walks the importer's steps and notes every construct of the rules.
class DifferenceFinder {
 public:
  // The width is the one the art is drawn at, while sauce_width says whether the record gave a
  // width at all, even one below 80. The latter silences wide-without-sauce, and ice_colours
  // silences blink-without-ice.
  DifferenceFinder(int width, bool sauce_width, bool ice_colours)
      : width_(width), sauce_width_(sauce_width), ice_colours_(ice_colours) {}

  // The handlers run before wrapped_ is updated, because they ask whether the previous step filled
  // the row. The step's cursor is the one from before it is taken, so a character at column width_
  // - 1 is the one that fills it.
  void take(const AnsiStep& step) {
    switch (step.kind) {
      case AnsiStep::Kind::kCharacter:
        take_character(step);
        break;
      case AnsiStep::Kind::kCarriageReturn:
      case AnsiStep::Kind::kLineFeed:
        take_line_end(step);
        break;
      case AnsiStep::Kind::kTab:
        break;
      case AnsiStep::Kind::kSequence:
        take_sequence(step);
        break;
    }
    // Colours leave the cursor where it was, wrapped or not.
    const bool colours = step.kind == AnsiStep::Kind::kSequence && !step.private_mode &&
                         (step.byte == 'm' || step.byte == 't');
    // With 80 characters, ESC[0m and CR LF, the flag survives the colour change and the CR is
    // noted. The CR then clears it, so the LF of the same pair adds no second finding.
    if (!colours)
      wrapped_ = step.kind == AnsiStep::Kind::kCharacter && step.cursor_column == width_ - 1;
  }

  // Moves the list out, so call it once, after the import has finished.
  std::vector<CompatFinding> take_findings() { return std::move(findings_); }

 private:
  void take_character(const AnsiStep& step) {
    if (step.byte == 0) {
      // A run grows only while the newest finding is a NUL run that ends right before this byte.
      // NULs at offsets 10, 11 and 12 give one finding at 10 with a count of 3; a NUL at 14 starts
      // another.
      CompatFinding* last = findings_.empty() ? nullptr : &findings_.back();
      if (last && last->code == CompatCode::kNulByte && last->offset + last->count == step.offset)
        ++last->count;
      else
        note(CompatCode::kNulByte, step);
    }
    // A character after one that filled the row goes on past column 80.
    if (wrapped_ && !sauce_width_ && !wide_line_) {
      // Kept aside rather than noted at once, because only the line end shows whether the text
      // stopped inside a row. Just the first such character of a text line is kept.
      wide_line_ = At(CompatCode::kWideWithoutSauce, step);
      // The cursor is already on the next row, so its 0-based row equals the 1-based number of the
      // row that was filled. At width 80, a character at cursor row 1, column 0 is reported as row
      // 1, column 81, where a wider viewer would put it.
      wide_line_->row = step.cursor_row;
      wide_line_->cell_column = width_ + 1;
    }
  }

  void take_line_end(const AnsiStep& step) {
    if (wrapped_) {
      // At would name the first cell of the row after the wrap, so the place is set back to the
      // last cell of the full row. The reference points into findings_ and must not be used once
      // another finding is pushed.
      CompatFinding& finding = note(CompatCode::kFullRowCrLf, step);
      finding.row = step.cursor_row;
      finding.cell_column = width_;
    }
    // A line that went past column 80 and ends inside a row was drawn wider;
    // one that ends at a wrap is a full row, noted above.
    if (wide_line_ && step.cursor_column > 0)
      findings_.push_back(*wide_line_);
    // A CR already clears the pending line, so the LF after it cannot report the same line again.
    wide_line_.reset();
  }

  void take_sequence(const AnsiStep& step) {
    // Sequences such as ESC[?7h share final bytes with ordinary ones but mean something else, so
    // none of the tests below may see them.
    if (step.private_mode)
      return;
    const std::vector<int>& parameters = step.parameters;
    // The column is 0-based: from column 70 at width 80, ESC[10C reaches 80 and is noted, while
    // ESC[9C stops in the last cell and is not.
    if (step.byte == 'C' && step.cursor_column + CountOf(parameters) >= width_)
      note(CompatCode::kCursorPastMargin, step);
    if (step.byte == 'K' && (step.attribute & kBackgroundBits) != 0)
      note(CompatCode::kEraseLineBackground, step);
    // The first parameter chooses background (0) or foreground (1); other values are not PabloDraw
    // colours.
    if (step.byte == 't' && !parameters.empty() && parameters[0] <= 1)
      note(CompatCode::kTrueColour, step);
    if (step.byte != 'm')
      return;
    // Collected over the whole sequence, so ESC[5;6m gives one blink finding, not two.
    bool blink = false;
    bool true_colour = false;
    for (std::size_t index = 0; index < parameters.size(); ++index) {
      const int parameter = parameters[index];
      if (parameter == 38 || parameter == 48) {
        // Only 38;2 and 48;2 are 24-bit; 38;5;N picks from 256 colours and is not noted here.
        // Ending the scan keeps the 5 of 38;5;N from being read as blink, and the bounds test
        // covers a sequence that stops at 38.
        true_colour = true_colour || (index + 1 < parameters.size() && parameters[index + 1] == 2);
        // Its colour's numbers are no SGR codes of their own.
        index = parameters.size();
      } else {
        blink = blink || parameter == 5 || parameter == 6;
      }
    }
    if (blink && !ice_colours_)
      note(CompatCode::kBlinkWithoutIce, step);
    if (true_colour)
      note(CompatCode::kTrueColour, step);
  }

  // Turns the 0-based cursor into 1-based cells, so cursor row 0, column 79 becomes row 1, column
  // 80. Line and column are 1-based already.
  static CompatFinding At(CompatCode code, const AnsiStep& step) {
    CompatFinding finding;
    finding.code = code;
    finding.offset = step.offset;
    finding.line = step.line;
    finding.column = step.column;
    finding.row = step.cursor_row + 1;
    finding.cell_column = step.cursor_column + 1;
    return finding;
  }

  // The returned reference lets the caller correct the place, and holds only until the next
  // finding is added.
  CompatFinding& note(CompatCode code, const AnsiStep& step) {
    return findings_.emplace_back(At(code, step));
  }

  int width_;
  bool sauce_width_;
  bool ice_colours_;
  // Whether the last step wrote the row's last cell, leaving the cursor at
  // the start of the next row.
  bool wrapped_ = false;
  // The first character of this text line that went past column 80.
  std::optional<CompatFinding> wide_line_;
  std::vector<CompatFinding> findings_;
};

// The row, line and column stay 0, which is how DescribeCompatFinding tells these findings from
// those in the art. The offset is that of the field inside the record.
void AddSauceFindings(const SauceRecord& record, std::size_t record_offset,
                      std::vector<CompatFinding>& findings) {
  auto add = [&](CompatCode code, std::size_t field, std::string detail) {
    CompatFinding& finding = findings.emplace_back();
    finding.code = code;
    finding.offset = record_offset + field;
    finding.detail = std::move(detail);
  };
  if (record.letter_spacing() != LetterSpacing::kNotGiven)
    add(CompatCode::kSauceLetterSpacing, kSauceFlagsOffset, "");
  if (record.aspect_ratio() != AspectRatio::kNotGiven)
    add(CompatCode::kSauceAspectRatio, kSauceFlagsOffset, "");
  if (record.names_another_font())
    add(CompatCode::kSauceFont, kSauceFontOffset, record.font_name);
}

}  // namespace

const std::array<CompatRule, 10>& CompatRules() {
  return kRules;
}

// Does no range check, so the code must be one of the enum's values: kNulByte is 3 and picks the
// fourth entry.
const CompatRule& RuleOf(CompatCode code) {
  return kRules[static_cast<std::size_t>(code)];
}

std::vector<CompatFinding> FindCompatDifferences(std::span<const std::uint8_t> bytes,
                                                 const std::string& name, ArtFormat format) {
  const SauceSplit split = SplitSauce(bytes);
  const std::optional<SauceRecord>& record = split.record;
  std::vector<CompatFinding> findings;
  if (format == ArtFormat::kAnsi) {
    const bool sauce_width = record && record->width_columns > 0;
    // A record can widen the canvas but not narrow it: 132 draws at 132, while 40 or no width
    // draws at 80. This has to agree with the width ImportAnsi wraps at, or the finder would look
    // for full rows at the wrong column.
    const int width =
        record && record->width_columns > kRowCells ? record->width_columns : kRowCells;
    DifferenceFinder finder(width, sauce_width, record && record->ice_colours());
    // Run for its steps alone; the rows it returns are dropped. kCrop is needed because the
    // default, kRefuse, throws for a SAUCE width past 80.
    ImportAnsi(bytes, name, WideArt::kCrop, [&finder](const AnsiStep& step) { finder.take(step); });
    findings = finder.take_findings();
  }
  if (record)
    AddSauceFindings(*record, bytes.size() - kSauceRecordBytes, findings);
  return findings;
}

std::string DescribeCompatFinding(const CompatFinding& finding, bool brief) {
  const CompatRule& rule = RuleOf(finding.code);
  std::string text = std::string(rule.name) + " at byte " + std::to_string(finding.offset);
  // Cells count from 1, so row 0 can only be a finding about the SAUCE record.
  if (finding.row > 0) {
    text += " (row " + std::to_string(finding.row) + ", column " +
            std::to_string(finding.cell_column) + ")";
  } else {
    text += " (the SAUCE record)";
  }
  if (finding.count > 1)
    text += ", " + std::to_string(finding.count) + " bytes";
  if (brief)
    return text;
  text += ": " + std::string(rule.construct);
  return text + ". vel3: " + std::string(rule.vel3) + ". Others: " + std::string(rule.others) +
         ". To agree: " + std::string(rule.advice) + ".";
}

}  // namespace vel3::tools
