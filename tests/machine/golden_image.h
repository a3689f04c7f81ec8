#pragma once

// Golden-image checks: a rendered frame against a PNG kept beside the tests.
// Every channel of every pixel must lie within kGoldenTolerance of the golden
// picture. With VEL3_UPDATE_GOLDEN=1 in the environment the frame is written
// as the new golden picture instead (look at it before committing it).

#include <gtest/gtest.h>

#include <string>

#include "machine/frame.h"

namespace vel3::machine::testing {

inline constexpr int kGoldenTolerance = 2;

::testing::AssertionResult matches_golden(const FrameImage& image, const std::string& name);

}  // namespace vel3::machine::testing
