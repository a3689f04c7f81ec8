#include "frontends/terminal/terminal_charset.h"

#include <langinfo.h>

#include <array>
#include <cctype>
#include <clocale>
#include <cstdlib>

#include "machine/cp437.h"

namespace vel3::frontends {
namespace {

// The stand-ins of the codes 00h-1Fh, by the look of their glyphs.
constexpr std::array<std::uint8_t, 32> kControlStandIns = {
    ' ',  'O', 0xFE, 'v', '+',  '*', '*',  0xF9,  // blank ☺ ☻ ♥ ♦ ♣ ♠ •
    0xDB, 'o', 0xDB, 'o', 'o',  'd', 'd',  '*',   // ◘ ○ ◙ ♂ ♀ ♪ ♫ ☼
    '>',  '<', 0xB3, '!', 'P',  'S', 0xDC, 0xB3,  // ► ◄ ↕ ‼ ¶ § ▬ ↨
    '^',  'v', '>',  '<', 0xC0, '-', '^',  'v',   // ↑ ↓ → ← ∟ ↔ ▲ ▼
};
constexpr std::uint8_t kHouse = 0x7F;
constexpr std::uint8_t kBlankFF = 0xFF;

// "IBM437" for "en_US.IBM437@euro", upper case, without '-' and '_'.
std::string CodesetOfName(std::string_view name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos)
    return {};
  std::string codeset;
  for (const char c : name.substr(dot + 1, name.find('@', dot) - dot - 1)) {
    if (c != '-' && c != '_')
      codeset += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return codeset;
}

bool IsCp437(const std::string& codeset) {
  return codeset == "CP437" || codeset == "IBM437" || codeset == "437";
}

// The locale's name as the C library would choose it from the environment.
std::string_view LocaleName() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0')
      return value;
  }
  return {};
}

}  // namespace

std::optional<Charset> CharsetNamed(std::string_view name) {
  if (name == "utf-8")
    return Charset::kUtf8;
  if (name == "cp437")
    return Charset::kCp437;
  return std::nullopt;
}

Charset CharsetOfLocale() {
  if (IsCp437(CodesetOfName(LocaleName())))
    return Charset::kCp437;
  // An installed locale may name its character set otherwise; the program's
  // own locale is left as it was.
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = current != nullptr ? current : "C";
  std::string codeset;
  if (std::setlocale(LC_CTYPE, "") != nullptr)
    codeset = CodesetOfName(std::string(".") + nl_langinfo(CODESET));
  std::setlocale(LC_CTYPE, saved.c_str());
  return IsCp437(codeset) ? Charset::kCp437 : Charset::kUtf8;
}

std::uint8_t SendableCp437Code(std::uint8_t code) {
  if (code < kControlStandIns.size())
    return kControlStandIns[code];
  if (code == kHouse)
    return '^';
  if (code == kBlankFF)
    return ' ';
  return code;
}

void AppendCellCharacter(Charset charset, char32_t character, std::string& out) {
  if (charset == Charset::kUtf8) {
    machine::AppendUtf8(out, character);
    return;
  }
  out += static_cast<char>(SendableCp437Code(static_cast<std::uint8_t>(character)));
}

}  // namespace vel3::frontends
