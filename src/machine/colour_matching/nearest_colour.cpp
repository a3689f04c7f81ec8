/*
 * Answers nearest-colour questions from a small table of recent answers and, on a miss, by a
 * linear CIEDE2000 search over palette colours already converted to CIELAB. Both public functions
 * hand their search to Remembering as a lambda, which runs only on a miss. The converter they
 * share is built by the first miss and kept until the run ends.
 */
#include "machine/colour_matching/nearest_colour.h"

#include <lcms2.h>

#include <array>
#include <stdexcept>

namespace vel3::machine {
namespace {

constexpr int kFirstXtermColour = 16;
constexpr int kXtermColours = 256;

// sRGB to CIELAB through Little CMS, with the colours of the palettes
// converted once.
class LabConverter {
 public:
  LabConverter() {
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    transform_ = cmsCreateTransform(srgb, TYPE_RGB_8, lab, TYPE_Lab_DBL, INTENT_PERCEPTUAL, 0);
    // The transform keeps what it needs of the profiles, so they can be closed before it is used,
    // and are closed even when creating it failed.
    cmsCloseProfile(srgb);
    cmsCloseProfile(lab);
    if (transform_ == nullptr)
      throw std::runtime_error("Little CMS cannot convert sRGB to CIELAB");
    for (std::size_t index = 0; index < kDefaultTextColours.size(); ++index)
      text_colours_[index] = lab_of(kDefaultTextColours[index]);
    // Entries 0-15 stay zero and are no real colours, so searches must start at kFirstXtermColour.
    for (int index = kFirstXtermColour; index < kXtermColours; ++index)
      xterm_colours_[index] = lab_of(XtermColour(static_cast<std::uint8_t>(index)));
  }
  ~LabConverter() { cmsDeleteTransform(transform_); }
  LabConverter(const LabConverter&) = delete;
  LabConverter& operator=(const LabConverter&) = delete;

  cmsCIELab lab_of(const Rgb& colour) const {
    const std::uint8_t rgb[3] = {colour.red, colour.green, colour.blue};
    cmsCIELab lab{};
    cmsDoTransform(transform_, rgb, &lab, 1);
    return lab;
  }
  const std::array<cmsCIELab, 16>& text_colours() const { return text_colours_; }
  const std::array<cmsCIELab, kXtermColours>& xterm_colours() const { return xterm_colours_; }

 private:
  cmsHTRANSFORM transform_ = nullptr;
  std::array<cmsCIELab, 16> text_colours_{};
  std::array<cmsCIELab, kXtermColours> xterm_colours_{};
};

const LabConverter& Converter() {
  static const LabConverter converter;
  return converter;
}

double Difference(const cmsCIELab& a, const cmsCIELab& b) {
  return cmsCIE2000DeltaE(&a, &b, 1, 1, 1);
}

// The answers of late: a screen shows a few colours many times over, and
// the terminal asks of each cell it paints.
struct Remembered {
  bool known = false;
  Rgb colour;
  std::uint32_t question = 0;
  std::uint8_t answer = 0;
};
constexpr std::size_t kRemembered = 256;

template <typename Answer>
std::uint8_t Remembering(const Rgb& colour, std::uint32_t question, Answer answer) {
  // One table for each thread and each kind of lambda, so no lock is needed.
  thread_local std::array<Remembered, kRemembered> remembered{};
  // Black asked of all text colours (question FFFFh) lands in slot 239. Unsigned wrap-around does
  // no harm, as 256 divides the range evenly.
  const std::size_t slot =
      (colour.red * 7u + colour.green * 31u + colour.blue * 131u + question * 17u) % kRemembered;
  Remembered& held = remembered[slot];
  // The whole question is compared, not just the slot, so two questions sharing a slot only
  // replace each other and never get the other's answer.
  if (!held.known || held.colour != colour || held.question != question)
    held = {true, colour, question, answer()};
  return held.answer;
}

// Questions other than a set of text colours (which take 16 bits).
constexpr std::uint32_t kXtermQuestion = 1u << 16;

}  // namespace

// The candidate set is part of the remembered question, since the same colour can have another
// answer in another set. An empty set gives 0.
std::uint8_t NearestTextColour(const Rgb& colour, TextColourSet candidates) {
  return Remembering(colour, candidates, [&] {
    const LabConverter& converter = Converter();
    const cmsCIELab lab = converter.lab_of(colour);
    std::uint8_t nearest = 0;
    double nearest_difference = 0;
    bool found = false;
    for (std::size_t index = 0; index < kDefaultTextColours.size(); ++index) {
      if ((candidates >> index & 1) == 0)
        continue;
      // An exact match has no difference to beat, so the search can end here.
      if (kDefaultTextColours[index] == colour)
        return static_cast<std::uint8_t>(index);
      const double difference = Difference(lab, converter.text_colours()[index]);
      // Strictly less, so that of two equally near colours the lower number stays.
      if (!found || difference < nearest_difference) {
        nearest = static_cast<std::uint8_t>(index);
        nearest_difference = difference;
        found = true;
      }
    }
    return nearest;
  });
}

std::uint8_t NearestXtermColour(const Rgb& colour) {
  return Remembering(colour, kXtermQuestion, [&] {
    const LabConverter& converter = Converter();
    const cmsCIELab lab = converter.lab_of(colour);
    // Starting from the first candidate spares the `found` flag that the text search needs, where
    // any colour may be left out.
    int nearest = kFirstXtermColour;
    double nearest_difference = Difference(lab, converter.xterm_colours()[nearest]);
    for (int index = kFirstXtermColour + 1; index < kXtermColours; ++index) {
      const double difference = Difference(lab, converter.xterm_colours()[index]);
      if (difference < nearest_difference) {
        nearest = index;
        nearest_difference = difference;
      }
    }
    return static_cast<std::uint8_t>(nearest);
  });
}

}  // namespace vel3::machine
