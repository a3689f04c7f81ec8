/*
 * Keeps a single failure slot: SetIoResult fills it, FetchIoResult empties it, and CheckIo turns a
 * code still held there into a runtime error.
 */
#include "platform/io_result.h"

#include "platform/program.h"
#include "platform/program_global.h"
#include "platform/str.h"

namespace vel3::platform {
namespace {

struct PendingIo {
  std::uint16_t code;
  IoOperation operation;
  Str<79> file_name;
};

PendingIo Pending;
const ProgramGlobal kPendingGlobal{Pending};

}  // namespace

std::uint16_t FetchIoResult() {
  const std::uint16_t code = Pending.code;
  // Only the code marks the slot as empty; the old name and operation stay behind.
  Pending.code = 0;
  return code;
}

void CheckIo(std::source_location location) {
  if (Pending.code != 0)
    RaiseRuntimeError(Pending.code, location);
}

// ReadBlock on a closed file stores 103 first, so the short-read 100 that follows is dropped.
void SetIoResult(std::uint16_t code, std::string_view file_name, IoOperation operation) {
  // The first failure stays pending: later operations do nothing until it is
  // fetched or checked.
  if (code == 0 || Pending.code != 0)
    return;
  Pending.code = code;
  Pending.operation = operation;
  Pending.file_name = Str<79>(file_name);
}

bool IoResultPending() {
  return Pending.code != 0;
}

// Call before FetchIoResult, which zeroes the code; file_name is a view, not a copy.
IoFailure PendingIoFailure() {
  return IoFailure{Pending.code, Pending.file_name.text(), Pending.operation};
}

}  // namespace vel3::platform
