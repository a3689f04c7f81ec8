#pragma once

// What every run must end with: a normal end, Ctrl-Break's 255, or a runtime
// error whose number the input allows, with its report and nothing else on
// standard output.

#include <cstdio>
#include <initializer_list>
#include <string>

#include "fuzz_machine.h"

namespace vel3::fuzz {

inline bool IsUpperHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// "Runtime error NNN at SSSS:OOOO." with CR LF, NNN the exit code.
inline bool IsRuntimeErrorReport(const std::string& out, int number) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%03d", number);
  const std::string head = std::string("Runtime error ") + digits + " at ";
  if (out.size() != head.size() + 9 + 3 || out.compare(0, head.size(), head) != 0)
    return false;
  const std::string location = out.substr(head.size(), 9);
  for (int i = 0; i < 9; ++i) {
    if (i == 4 ? location[i] != ':' : !IsUpperHex(location[i]))
      return false;
  }
  return out.compare(head.size() + 9, 3, ".\r\n") == 0;
}

inline void CheckProgramEnd(const FuzzOutcome& outcome, std::initializer_list<int> allowed,
                            const char* what) {
  Require(!outcome.keys_used_up,
          [&] { return std::string(what) + ": the program waited past its last key"; });
  bool listed = false;
  for (int code : allowed)
    listed = listed || code == outcome.exit_code;
  Require(listed, [&] {
    return std::string(what) + ": exit code " + std::to_string(outcome.exit_code) +
           " is not one this input allows";
  });
  if (outcome.exit_code == 0 || outcome.exit_code == 255) {
    Require(outcome.out.empty(),
            [&] { return std::string(what) + ": standard output after a normal end"; });
  } else {
    Require(IsRuntimeErrorReport(outcome.out, outcome.exit_code), [&] {
      return std::string(what) + ": bad runtime error report \"" + outcome.out + "\"";
    });
  }
}

}  // namespace vel3::fuzz
