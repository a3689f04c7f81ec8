#pragma once

// The temporary files and folders a process makes beside its outputs, named
// ".NAME.PURPOSE-PID-N" (the output's name, what it is for, the process's id
// and a count), and what takes them away when the process ends before it can:
//
// - while a process lives, each one it has made is listed, and a signal that
//   ends the process (one it can catch: SIGTERM, SIGQUIT, SIGSEGV, ...)
//   removes them before the process ends by it;
// - what a process that could not catch its end left (SIGKILL, a power cut)
//   is removed by the next run that writes the same output, once the process
//   named in it has ended.

#include <filesystem>
#include <string>
#include <string_view>

namespace vel3::output {

// ".NAME.PURPOSE-": what every temporary of `target` for `purpose` begins with.
std::string TemporaryPrefix(const std::filesystem::path& target, std::string_view purpose);

// ".NAME.PURPOSE-PID-N", beside `target`, for this process; `serial` makes it
// one of its own.
std::filesystem::path TemporaryBeside(const std::filesystem::path& target, std::string_view purpose,
                                      unsigned serial);

// Whether `name` is a temporary with `prefix` made by a process that has
// ended (one still running, or whose end cannot be told, is left alone).
bool LeftByEndedProcess(std::string_view name, std::string_view prefix);

// Removes the temporary files of `target` for `purpose` that processes which
// have ended left beside it. Folders are left alone.
void RemoveStaleTemporaryFiles(const std::filesystem::path& target, std::string_view purpose);

enum class TemporaryKind { kFile, kFolder };

// Lists a temporary of this process, to be removed should a signal end the
// process; returns what ForgetTemporary takes (-1 when the list is full).
int ListTemporary(const std::filesystem::path& path, TemporaryKind kind);
// The temporary has become an output, or has been removed.
void ForgetTemporary(int listed);

// Where ListTemporary and ForgetTemporary keep the list. A module loaded
// into the process (the video writer) holds a copy of this code of its own:
// it is given the program's listing, so that the program's signal handlers
// find its temporaries too.
struct TemporaryListing {
  int (*list)(const char* absolute_path, TemporaryKind kind) = nullptr;
  void (*forget)(int listed) = nullptr;
};
TemporaryListing ProcessTemporaryListing();
void UseTemporaryListing(TemporaryListing listing);

// Removes every listed temporary. Async-signal-safe: a signal handler may
// call it.
void RemoveListedTemporaries();

// Which signals RemoveTemporariesOnSignals covers.
enum class CoveredSignals {
  // Every signal that ends the process and that it can catch.
  kAll,
  // All but SIGTERM, SIGHUP and SIGINT, which the command ends its run by in
  // its own way (finishing its outputs first).
  kAllButEndingSignals,
};

// From now on, each covered signal removes the listed temporaries first; then
// a signal sent ends the process by it, and a fault takes its previous course
// (a sanitizer's report, say). A signal ignored stays ignored.
void RemoveTemporariesOnSignals(CoveredSignals covered);

}  // namespace vel3::output
