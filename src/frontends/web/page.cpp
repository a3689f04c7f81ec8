#include "frontends/web/page.h"

#include <emscripten.h>

#include <array>
#include <cstddef>
#include <string>

namespace vel3::frontends {
namespace {

// Keys pressed faster than the program reads them wait here; the BIOS buffer
// behind them holds 15, so a few more than that is plenty.
constexpr std::size_t kMostPendingInputs = 32;
std::vector<PageInput> pending_inputs;

// The key's name or character, as UTF-8, is written here by the page.
std::array<char, 32> key_buffer{};

enum PageModifierBits { kCtrlBit = 1, kAltBit = 2, kMetaBit = 4 };

}  // namespace

std::vector<PageInput> TakePageInputs() {
  std::vector<PageInput> inputs;
  inputs.swap(pending_inputs);
  return inputs;
}

}  // namespace vel3::frontends

// The page calls these from its keydown handler, also while the program is
// suspended in a wait: they only queue, and never wait themselves.
extern "C" {

EMSCRIPTEN_KEEPALIVE char* vel3_page_key_buffer() {
  return vel3::frontends::key_buffer.data();
}

EMSCRIPTEN_KEEPALIVE std::size_t vel3_page_key_buffer_size() {
  return vel3::frontends::key_buffer.size();
}

// Returns 1 when the reader takes the key, so that the page keeps it from the
// browser, and 0 for keys that stay the browser's.
EMSCRIPTEN_KEEPALIVE int vel3_page_key(std::size_t length, int modifier_bits) {
  using namespace vel3::frontends;
  if (length > key_buffer.size())
    return 0;
  const PageModifiers modifiers{.ctrl = (modifier_bits & kCtrlBit) != 0,
                                .alt = (modifier_bits & kAltBit) != 0,
                                .meta = (modifier_bits & kMetaBit) != 0};
  const std::optional<PageInput> input =
      TranslatePageKey(std::string_view(key_buffer.data(), length), modifiers);
  if (!input)
    return 0;
  if (pending_inputs.size() < kMostPendingInputs)
    pending_inputs.push_back(*input);
  return 1;
}

}  // extern "C"

// clang-format off
EM_JS(void, vel3_page_draw, (const void* rgba, int width, int height), {
  Module.vel3Page.draw(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});

EM_ASYNC_JS(int, vel3_page_load_issue, (const char* folder, const char* names), {
  return await Module.vel3Page.loadIssue(FS, UTF8ToString(folder), UTF8ToString(names).split("\n"));
});

EM_ASYNC_JS(void, vel3_page_wait_for_key, (unsigned timeout_ms), {
  await Module.vel3Page.keyOrTimeout(timeout_ms);
});

EM_JS(void, vel3_page_tell, (const char* screen, const char* fresh), {
  Module.vel3Page.tell(UTF8ToString(screen), UTF8ToString(fresh));
});

EM_JS(void, vel3_page_ended, (int exit_code, const char* problem), {
  Module.vel3Page.ended(exit_code, UTF8ToString(problem));
});
// clang-format on

namespace vel3::frontends {

bool LoadIssueOnPage(std::string_view folder, std::span<const std::string_view> names) {
  std::string listed;
  for (const std::string_view name : names) {
    if (!listed.empty())
      listed += '\n';
    listed += name;
  }
  return vel3_page_load_issue(std::string(folder).c_str(), listed.c_str()) != 0;
}

void WaitOnPageForKey(unsigned timeout_ms) {
  vel3_page_wait_for_key(timeout_ms);
}

void DrawOnPage(const machine::FrameImage& image) {
  vel3_page_draw(image.rgba.data(), machine::kFrameWidth, machine::kFrameHeight);
}

void TellOnPage(std::string_view screen, std::string_view fresh) {
  vel3_page_tell(std::string(screen).c_str(), std::string(fresh).c_str());
}

void AnnounceEndOnPage(int exit_code, std::string_view problem) {
  vel3_page_ended(exit_code, std::string(problem).c_str());
}

}  // namespace vel3::frontends
