// The --trace lines: each one a JSON object a reader can parse, whatever values it carries.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/core/Trace.h"

namespace {

// JSON has no infinity and no NaN; a value that is not a finite number is written as null, so
// the line still parses and the finite values keep theirs.
TEST(TraceTest, NumbersThatAreNotFiniteAreWrittenAsNull) {
    engine::Runtime rt;
    auto& log = rt.Module<engine::TraceLog>();
    log.KeepLines(true);
    const float inf = std::numeric_limits<float>::infinity();
    engine::Trace::Write("touch_began", {{"x", static_cast<float>(1e39)}, {"y", 559.25f}});
    engine::Trace::Write("values", {{"minus", -inf},
                                    {"nan", std::nan("")},
                                    {"huge", 1.0e300},
                                    {"tiny", -2.5e-30},
                                    {"count", 3},
                                    {"name", "inf"}});
    ASSERT_EQ(log.lines().size(), 2u);

    auto first = nlohmann::json::parse(log.lines()[0]);
    EXPECT_TRUE(first["x"].is_null()) << log.lines()[0];
    EXPECT_EQ(first["y"], 559.25);
    auto second = nlohmann::json::parse(log.lines()[1]);
    EXPECT_TRUE(second["minus"].is_null()) << log.lines()[1];
    EXPECT_TRUE(second["nan"].is_null()) << log.lines()[1];
    EXPECT_DOUBLE_EQ(second["huge"].get<double>(), 1.0e300);
    EXPECT_DOUBLE_EQ(second["tiny"].get<double>(), -2.5e-30);
    EXPECT_EQ(second["count"], 3);
    EXPECT_EQ(second["name"], "inf");
}

}  // namespace
