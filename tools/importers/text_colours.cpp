/*
 * Finds the nearest text colour by converting to CIELAB with Little CMS and comparing CIEDE2000
 * differences. One converter, built on the first call to NearestTextColour, holds the transform
 * and the sixteen converted colours for all later calls.
 */
#include "tools/importers/text_colours.h"

#include <lcms2.h>

#include <stdexcept>

namespace vel3::tools {
namespace {

// sRGB to CIELAB through Little CMS, with the sixteen colours converted once.
class LabConverter {
 public:
  LabConverter() {
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    transform_ = cmsCreateTransform(srgb, TYPE_RGB_8, lab, TYPE_Lab_DBL, INTENT_PERCEPTUAL, 0);
    // Closed before the check below, because the destructor does not run for a constructor that
    // throws.
    cmsCloseProfile(srgb);
    cmsCloseProfile(lab);
    if (transform_ == nullptr)
      throw std::runtime_error("Little CMS cannot convert sRGB to CIELAB");
    // Lab goes through transform_, so this has to follow its creation.
    for (std::size_t index = 0; index < kTextColours.size(); ++index)
      text_colours_[index] = Lab(kTextColours[index]);
  }
  ~LabConverter() { cmsDeleteTransform(transform_); }
  // A copy would delete the same transform a second time.
  LabConverter(const LabConverter&) = delete;
  LabConverter& operator=(const LabConverter&) = delete;

  cmsCIELab Lab(Rgb colour) const {
    const std::uint8_t rgb[3] = {colour.red, colour.green, colour.blue};
    cmsCIELab lab{};
    cmsDoTransform(transform_, rgb, &lab, 1);
    return lab;
  }
  const std::array<cmsCIELab, 16>& text_colours() const { return text_colours_; }

 private:
  cmsHTRANSFORM transform_ = nullptr;
  std::array<cmsCIELab, 16> text_colours_{};
};

const LabConverter& Converter() {
  // Built once even when threads race for it; if the constructor throws, the next call tries
  // again.
  static const LabConverter converter;
  return converter;
}

}  // namespace

std::uint8_t NearestTextColour(Rgb colour) {
  const LabConverter& converter = Converter();
  const cmsCIELab lab = converter.Lab(colour);
  std::uint8_t nearest = 0;
  double nearest_difference = 0;
  for (std::size_t index = 0; index < kTextColours.size(); ++index) {
    if (kTextColours[index] == colour)
      return static_cast<std::uint8_t>(index);
    const double difference = cmsCIE2000DeltaE(&lab, &converter.text_colours()[index], 1, 1, 1);
    // The first colour is taken whatever its difference, so the starting 0 never competes. The
    // strict comparison leaves a tie with the lower number.
    if (index == 0 || difference < nearest_difference) {
      nearest = static_cast<std::uint8_t>(index);
      nearest_difference = difference;
    }
  }
  return nearest;
}

}  // namespace vel3::tools
