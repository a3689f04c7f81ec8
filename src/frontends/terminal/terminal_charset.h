#pragma once

// The character set a terminal reads: UTF-8, where each cell is sent as the
// Unicode character that looks like its glyph (see GlyphCharacters), or code
// page 437, the board terminals' own (SyncTERM, NetRunner, the Linux console
// with a VGA font), where each cell is sent as its own code and the
// terminal's VGA font draws it.
//
// In CP437 no code is sent that a terminal acts on: the control codes
// 00h-1Fh and 7Fh, whose glyphs are smileys, suits, arrows and the house,
// are sent as the printable code whose glyph looks most like theirs (a
// blank for 00h), and FFh, a blank glyph that telnet reads as its command
// byte, as a space.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vel3::frontends {

enum class Charset { kUtf8, kCp437 };

// The name --charset takes for each: "utf-8", "cp437".
std::optional<Charset> CharsetNamed(std::string_view name);

// CP437 when the locale's character set (LC_ALL, LC_CTYPE, LANG) is CP437 or
// IBM437, installed or not; UTF-8 otherwise.
Charset CharsetOfLocale();

// The code sent for a cell of code `code` in CP437: the code itself, or its
// stand-in when it is one a terminal would act on.
std::uint8_t SendableCp437Code(std::uint8_t code);

// Appends a cell's character: in UTF-8 the character's encoding, in CP437
// the sendable code of `character`, which holds the cell's code (00h-FFh).
void AppendCellCharacter(Charset charset, char32_t character, std::string& out);

}  // namespace vel3::frontends
