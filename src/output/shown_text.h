#pragma once

// How every message of the commands shows text it quotes from a file (a title,
// an author, a source line, a key script, a file's name): as it is, except
// what a terminal would act on instead of showing. A control character (C0,
// DEL or C1) is shown as its code point, U+001B; a byte that is no UTF-8
// character's (a code page 437 byte, a raw C1 byte) as \x9B. Nothing a file
// holds can then retitle, clear or reprogram the terminal a message goes to.

#include <string>
#include <string_view>

namespace vel3::output {

// C0, DEL and C1: a terminal acts on them instead of showing them.
bool IsControlCharacter(char32_t character);

// "U+001B".
std::string CodePointName(char32_t character);

// `text` as a message shows it, by the rule above.
std::string ShownText(std::string_view text);

// A whole message of the commands' own, which may quote anything (a file's
// name from the command line, an environment variable): each of its lines
// shown by the rule above, the line breaks kept.
std::string ShownMessage(std::string_view message);

}  // namespace vel3::output
