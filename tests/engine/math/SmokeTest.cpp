/*
 * Checks that the identity quaternion has a w of exactly 1.
 */
#include <gtest/gtest.h>
#include "engine/math/Quaternion.h"
TEST(Smoke, Math) { EXPECT_EQ(engine::Quaternion::identity().w, 1.0f); }
