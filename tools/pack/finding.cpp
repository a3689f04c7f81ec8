/*
 * Gathers findings in the order they are reported and turns them into lines of text, with counts
 * for the summaries. Errors and warnings share one list, and has_errors and count scan it afresh
 * on each call, so their answers fit the moment they are asked.
 */
#include "tools/pack/finding.h"

#include <algorithm>
#include <ostream>

#include "output/shown_text.h"

namespace vel3::tools {

Finding MakeFinding(Severity severity, std::string file, int line, int column,
                    std::string message) {
  Finding finding;
  finding.severity = severity;
  finding.file = std::move(file);
  finding.line = line;
  finding.column = column;
  finding.message = std::move(message);
  return finding;
}

void Findings::error(std::string file, int line, int column, std::string message) {
  add(MakeFinding(Severity::kError, std::move(file), line, column, std::move(message)));
}

void Findings::warning(std::string file, int line, int column, std::string message) {
  add(MakeFinding(Severity::kWarning, std::move(file), line, column, std::move(message)));
}

bool Findings::has_errors() const {
  return count(Severity::kError) > 0;
}

std::size_t Findings::count(Severity severity) const {
  return static_cast<std::size_t>(std::count_if(
      list_.begin(), list_.end(), [severity](const Finding& f) { return f.severity == severity; }));
}

std::string FormatFinding(const Finding& finding) {
  std::string text = finding.file;
  if (finding.line > 0) {
    text += ":" + std::to_string(finding.line);
    if (finding.column > 0)
      text += ":" + std::to_string(finding.column);
  }
  text += ": ";
  if (!finding.section.empty()) {
    text += finding.section;
    if (finding.entry > 0)
      text += " entry " + std::to_string(finding.entry);
    text += ": ";
  }
  text += finding.severity == Severity::kError ? "error: " : "warning: ";
  return text + finding.message;
}

void PrintFindings(const Findings& findings, std::ostream& out) {
  // The line end is added after ShownText, so it is not treated as part of the quoted text.
  for (const Finding& finding : findings.list())
    out << output::ShownText(FormatFinding(finding)) << '\n';
}

std::string Counted(long count, const std::string& one, const std::string& many) {
  std::string digits = std::to_string(count);
  // Commas go in from the right, so earlier positions stay valid: "2244" gets one at 1 and becomes
  // "2,244". For negative counts the loop stops at 1, past the sign, so -123 does not become
  // "-,123".
  for (int at = static_cast<int>(digits.size()) - 3; at > (count < 0 ? 1 : 0); at -= 3)
    digits.insert(static_cast<std::size_t>(at), ",");
  return digits + " " + (count == 1 ? one : many);
}

std::string FindingCounts(const Findings& findings) {
  const long errors = static_cast<long>(findings.count(Severity::kError));
  const long warnings = static_cast<long>(findings.count(Severity::kWarning));
  if (errors == 0 && warnings == 0)
    return "no findings";
  return Counted(errors, "error", "errors") + ", " + Counted(warnings, "warning", "warnings");
}

}  // namespace vel3::tools
