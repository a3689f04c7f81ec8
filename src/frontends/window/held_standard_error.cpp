/*
 * Points descriptor 2 at a temporary file, so output that bypasses stdio is caught too, and keeps
 * a duplicate of the real one to restore. A negative standard_error_ means nothing is redirected;
 * a null held_ means there is nothing to write out.
 */
#include "frontends/window/held_standard_error.h"

#include <unistd.h>

namespace vel3::frontends {

HeldStandardError::HeldStandardError() {
  // Text buffered earlier must reach the real standard error before the switch.
  std::fflush(stderr);
  held_ = std::tmpfile();
  if (held_ == nullptr)
    return;
  standard_error_ = dup(STDERR_FILENO);
  if (standard_error_ < 0 || dup2(fileno(held_), STDERR_FILENO) < 0) {
    // Without a copy of standard error there is nothing to hold it with.
    if (standard_error_ >= 0)
      close(standard_error_);
    standard_error_ = -1;
    std::fclose(held_);
    held_ = nullptr;
  }
}

HeldStandardError::~HeldStandardError() {
  give_back();
  if (held_ != nullptr)
    std::fclose(held_);
}

void HeldStandardError::give_back() {
  if (standard_error_ < 0)
    return;
  // Flushed before the switch back, so that buffered text still lands in the held file.
  std::fflush(stderr);
  dup2(standard_error_, STDERR_FILENO);
  close(standard_error_);
  standard_error_ = -1;
}

void HeldStandardError::write_out() {
  give_back();
  if (held_ == nullptr)
    return;
  // The redirected descriptor shares its file offset with held_, so the position stands after the
  // last write until it is rewound.
  std::rewind(held_);
  char buffer[4096];
  std::size_t read = 0;
  while ((read = std::fread(buffer, 1, sizeof buffer, held_)) > 0)
    std::fwrite(buffer, 1, read, stderr);
  std::fclose(held_);
  held_ = nullptr;
}

}  // namespace vel3::frontends
