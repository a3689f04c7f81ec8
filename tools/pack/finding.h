#pragma once

// What the packer has to say about an issue: faults that stop a build or make
// a check fail, and warnings that do neither. A finding names the file it is
// about, with a 1-based line and column where it has one, and the section and
// entry where it belongs to one.

#include <iosfwd>
#include <string>
#include <vector>

namespace vel3::tools {

enum class Severity { kError, kWarning };

struct Finding {
  Severity severity = Severity::kError;
  std::string file;
  // 0 when the finding has no place in the file.
  int line = 0;
  int column = 0;
  // The section key and the entry number (from 1), empty and 0 when none.
  std::string section;
  int entry = 0;
  std::string message;
};

// A finding that belongs to no section or entry.
Finding MakeFinding(Severity severity, std::string file, int line, int column, std::string message);

class Findings {
 public:
  void add(Finding finding) { list_.push_back(std::move(finding)); }
  void error(std::string file, int line, int column, std::string message);
  void warning(std::string file, int line, int column, std::string message);

  const std::vector<Finding>& list() const { return list_; }
  bool has_errors() const;
  std::size_t count(Severity severity) const;

 private:
  std::vector<Finding> list_;
};

// "FILE:LINE:COLUMN: SECTION entry N: error: MESSAGE", leaving out the parts
// that the finding does not have.
std::string FormatFinding(const Finding& finding);
// One line per finding, with what it quotes of a file shown as every message
// shows it (output::ShownText).
void PrintFindings(const Findings& findings, std::ostream& out);

// "1 entry", "2,244 rows": the count with thousands marked, and the word for
// one or for many.
std::string Counted(long count, const std::string& one, const std::string& many);

// "1 error, 3 warnings", or "no findings".
std::string FindingCounts(const Findings& findings);

}  // namespace vel3::tools
