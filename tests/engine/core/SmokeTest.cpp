/*
 * Checks that a runtime starts, holds an active entik and runs a frame.
 */
#include <gtest/gtest.h>
#include "engine/core/Runtime.h"
#include "engine/core/Entik.h"
TEST(Smoke, Builds) { engine::Runtime rt; auto* e = engine::Entik::Create("a"); EXPECT_TRUE(e->activeInHierarchy()); rt.Frame(); }
