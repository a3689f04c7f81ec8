#include "output/temporary_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace vel3::output {
namespace {

namespace fs = std::filesystem;

// More than a run has at once: each output has one, a packer's build one
// folder.
constexpr std::size_t kMostListed = 64;
// Folders within a temporary folder that are removed with it.
constexpr int kDeepestFolder = 8;

enum class SlotState : int { kFree, kFilling, kListed };

// A slot is taken by compare-and-swap and filled before it is marked listed,
// so that a handler that interrupts any of it reads only whole paths.
struct Slot {
  std::atomic<SlotState> state{SlotState::kFree};
  TemporaryKind kind = TemporaryKind::kFile;
  char path[PATH_MAX] = {};
};

std::array<Slot, kMostListed> g_slots;

int ListInSlots(const char* absolute_path, TemporaryKind kind) {
  const std::size_t length = std::strlen(absolute_path);
  if (length >= PATH_MAX)
    return -1;
  for (std::size_t i = 0; i < g_slots.size(); ++i) {
    Slot& slot = g_slots[i];
    SlotState free = SlotState::kFree;
    if (!slot.state.compare_exchange_strong(free, SlotState::kFilling))
      continue;
    slot.kind = kind;
    std::memcpy(slot.path, absolute_path, length + 1);
    slot.state.store(SlotState::kListed);
    return static_cast<int>(i);
  }
  return -1;
}

void ForgetSlot(int listed) {
  if (listed >= 0 && static_cast<std::size_t>(listed) < g_slots.size())
    g_slots[static_cast<std::size_t>(listed)].state.store(SlotState::kFree);
}

TemporaryListing g_listing{ListInSlots, ForgetSlot};

// Removes what is in the folder open as `folder` (closed here), then the
// folder itself as `name` of `parent`. Only system calls a handler may make.
void RemoveFolderAt(int parent, const char* name, int depth) {
  const int folder = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0)
    return;
  if (depth < kDeepestFolder) {
    alignas(8) char entries[4096];
    for (;;) {
      const long bytes = ::syscall(SYS_getdents64, folder, entries, sizeof entries);
      if (bytes <= 0)
        break;
      for (long at = 0; at < bytes;) {
        struct Entry {
          ino64_t inode;
          off64_t offset;
          unsigned short length;
          unsigned char type;
          char name[1];
        };
        const auto* entry = reinterpret_cast<const Entry*>(entries + at);
        at += entry->length;
        if (std::strcmp(entry->name, ".") == 0 || std::strcmp(entry->name, "..") == 0)
          continue;
        if (entry->type == DT_DIR)
          RemoveFolderAt(folder, entry->name, depth + 1);
        else
          ::unlinkat(folder, entry->name, 0);
      }
    }
  }
  ::close(folder);
  ::unlinkat(parent, name, AT_REMOVEDIR);
}

// The first three are the ending signals (CoveredSignals).
constexpr std::size_t kEndingSignalCount = 3;
constexpr std::array kFatalSignals = {
    SIGTERM, SIGHUP,  SIGINT,  SIGQUIT,   SIGSEGV, SIGABRT, SIGBUS, SIGFPE,    SIGILL, SIGXCPU,
    SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGTRAP, SIGSYS, SIGSTKFLT, SIGPWR};
std::array<struct sigaction, kFatalSignals.size()> g_previous_actions{};

void OnFatalSignal(int signal_number, siginfo_t* info, void*) {
  RemoveListedTemporaries();
  // A signal sent (kill, raise) ends the process by it, as its sender
  // expects. A fault goes on to the action there was before, which may be a
  // sanitizer's report: it comes again when the instruction runs again.
  const bool sent = info == nullptr || info->si_code <= 0;
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
    if (kFatalSignals[i] != signal_number)
      continue;
    if (sent)
      ::signal(signal_number, SIG_DFL);
    else
      ::sigaction(signal_number, &g_previous_actions[i], nullptr);
  }
  if (sent)
    ::raise(signal_number);
}

}  // namespace

std::string TemporaryPrefix(const fs::path& target, std::string_view purpose) {
  return "." + target.filename().string() + "." + std::string(purpose) + "-";
}

fs::path TemporaryBeside(const fs::path& target, std::string_view purpose, unsigned serial) {
  return target.parent_path() / (TemporaryPrefix(target, purpose) + std::to_string(::getpid()) +
                                 "-" + std::to_string(serial));
}

bool LeftByEndedProcess(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix))
    return false;
  const std::string rest(name.substr(prefix.size()));
  char* end = nullptr;
  const long pid = std::strtol(rest.c_str(), &end, 10);
  if (end == rest.c_str() || *end != '-' || pid <= 0 || pid == ::getpid())
    return false;
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

void RemoveStaleTemporaryFiles(const fs::path& target, std::string_view purpose) {
  const std::string prefix = TemporaryPrefix(target, purpose);
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    if (LeftByEndedProcess(entry.path().filename().string(), prefix) &&
        entry.is_regular_file(error) && !entry.is_symlink(error)) {
      fs::remove(entry.path(), error);
    }
  }
}

int ListTemporary(const fs::path& path, TemporaryKind kind) {
  std::error_code error;
  const std::string absolute = fs::absolute(path, error).string();
  return error ? -1 : g_listing.list(absolute.c_str(), kind);
}

void ForgetTemporary(int listed) {
  g_listing.forget(listed);
}

TemporaryListing ProcessTemporaryListing() {
  return g_listing;
}

void UseTemporaryListing(TemporaryListing listing) {
  g_listing = listing;
}

void RemoveListedTemporaries() {
  const int saved_errno = errno;
  for (Slot& slot : g_slots) {
    if (slot.state.load() != SlotState::kListed)
      continue;
    if (slot.kind == TemporaryKind::kFile)
      ::unlink(slot.path);
    else
      RemoveFolderAt(AT_FDCWD, slot.path, 0);
  }
  errno = saved_errno;
}

void RemoveTemporariesOnSignals(CoveredSignals covered) {
  const std::size_t first = covered == CoveredSignals::kAll ? 0 : kEndingSignalCount;
  for (std::size_t i = first; i < kFatalSignals.size(); ++i) {
    struct sigaction& previous = g_previous_actions[i];
    ::sigaction(kFatalSignals[i], nullptr, &previous);
    if (previous.sa_handler == SIG_IGN ||
        ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction == OnFatalSignal)) {
      continue;
    }
    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_SIGINFO;
    ::sigaction(kFatalSignals[i], &action, nullptr);
  }
}

}  // namespace vel3::output
