#pragma once

// The exit statuses of vel3 beyond the program's own exit code.

namespace vel3::app {

// After --help or --version.
inline constexpr int kExitHelp = 0;
// An unknown option, a bad key script, a missing folder.
inline constexpr int kExitUsage = 64;
// The run ended in an error of vel3 itself rather than of the program.
inline constexpr int kExitInternalError = 70;
// An output file (screenshot, dump, trace, frame picture) cannot be written.
inline constexpr int kExitCannotWrite = 74;
// The key script was used up while the program waited for a key.
inline constexpr int kExitScriptUsedUp = 254;

}  // namespace vel3::app
