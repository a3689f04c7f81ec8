#pragma once

// Where the scene's renderers draw the same ANSI file differently. vel3 draws
// art as ANSI.SYS did, and so do ansilove and the renderers that follow it;
// the viewers that follow the VT100 and xterm (terminals, their libraries, the
// BBS programs and web viewers built on them) keep a few rules of their own.
// Each construct one family reads differently from the other is a rule here,
// with what each family does and how to write it so that both agree; a file
// is looked at step by step as the importer draws it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/importers/art_import.h"

namespace vel3::tools {

enum class CompatCode {
  kFullRowCrLf,
  kCursorPastMargin,
  kEraseLineBackground,
  kNulByte,
  kTrueColour,
  kBlinkWithoutIce,
  kWideWithoutSauce,
  kSauceLetterSpacing,
  kSauceAspectRatio,
  kSauceFont,
};

struct CompatRule {
  CompatCode code;
  // What findings and the manual call it: "full-row-crlf".
  std::string_view name;
  // The construct: "a row of exactly 80 cells followed by CR LF".
  std::string_view construct;
  // What vel3 does with it, the ANSI.SYS rule.
  std::string_view vel3;
  // What the other family of viewers does.
  std::string_view others;
  // How to write it so that both agree.
  std::string_view advice;
};

// Every rule, in the order of CompatCode.
const std::array<CompatRule, 10>& CompatRules();
const CompatRule& RuleOf(CompatCode code);

struct CompatFinding {
  CompatCode code = CompatCode::kFullRowCrLf;
  // The construct's first byte in the file.
  std::size_t offset = 0;
  // Its line and column in bytes of the file's text lines, 1-based; 0 for a
  // field of the SAUCE record.
  int line = 0;
  int column = 0;
  // The cell it concerns as vel3 draws the art, 1-based; 0 for the SAUCE
  // record.
  int row = 0;
  int cell_column = 0;
  // How many bytes in a row it stands for (a run of NULs).
  std::size_t count = 1;
  // What the file says, where the rule needs it: the font's name.
  std::string detail;
};

// The findings of one ANSI file in the order of their offsets, then those of
// its SAUCE record. Throws TextArtError, as the importer does, naming `name`
// for a file the importer cannot read. Of art stored as cells (XBin, binary
// text), which every renderer draws alike but for what the record asks, the
// findings of the SAUCE record alone.
std::vector<CompatFinding> FindCompatDifferences(std::span<const std::uint8_t> bytes,
                                                 const std::string& name,
                                                 ArtFormat format = ArtFormat::kAnsi);

// "full-row-crlf at byte 162 (row 1, column 80)", then, unless `brief`, the
// rule: the construct, what vel3 and the others do, and how to agree. The
// detail, text of the file's own, is left to the caller to show.
std::string DescribeCompatFinding(const CompatFinding& finding, bool brief);

}  // namespace vel3::tools
