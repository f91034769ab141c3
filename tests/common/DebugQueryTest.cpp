/*
 * With debug queries off, the switch reads false, the key pairs are empty, a getter without a
 * default gives no value and a getter with one returns that default.
 */
#include <gtest/gtest.h>

#include "common/DebugQuery.h"

namespace plimora {
namespace {

TEST(DebugQueryTest, SwitchedOffAnswersDefaults) {
    EXPECT_FALSE(DebugQuery::isDebugQuery());
    EXPECT_TRUE(DebugQuery::keyPairs().empty());
    EXPECT_FALSE(DebugQuery::getInt("experience").has_value());
    EXPECT_FALSE(DebugQuery::getFloat("level").has_value());
    EXPECT_FALSE(DebugQuery::getBool("x").has_value());
    EXPECT_FALSE(DebugQuery::getString("present_special").has_value());
    EXPECT_EQ(DebugQuery::getInt("level", 4), 4);
    EXPECT_EQ(DebugQuery::getString("k", "v"), "v");
}

}  // namespace
}  // namespace plimora
