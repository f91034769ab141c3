/*
 * Checks a float that animates itself and announces its changes. Time reaches it only through
 * update; setting it directly cancels a running animation, and the changed signal passes the new
 * value first, then the old.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/AnimatedFloat.h"

namespace engine {
namespace {

TEST(AnimatedFloat, ChangedCarriesNewAndOldOnlyOnRealChange) {
    AnimatedFloat value(1);
    std::vector<std::pair<float, float>> seen;
    value.changed.connect([&](float now, float before) { seen.emplace_back(now, before); });
    value = 1;
    value.set(3);
    value.set(3);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], std::make_pair(3.0f, 1.0f));
}

TEST(AnimatedFloat, AnimateToLandsExactlyOnTheTargetAndStops) {
    AnimatedFloat value(0);
    value.animateTo(10, 0.3f, Easing::quadOut);
    // Steps of 0.1f need not add up to exactly 0.3f, yet the value must end on the target itself.
    for (int i = 0; i < 3; ++i) value.update(0.1f);
    EXPECT_EQ(value.get(), 10.0f);
    EXPECT_FALSE(value.isAnimating());
    value.update(0.1f);
    EXPECT_EQ(value.get(), 10.0f);
}

TEST(AnimatedFloat, EasedValuesAlongTheWay) {
    AnimatedFloat value(0);
    value.animate(0, 100, 1.0f, Easing::quadIn);
    // Halfway in time, quadIn gives 0.5 * 0.5 = 0.25 of the range, so 25.
    value.update(0.5f);
    EXPECT_FLOAT_EQ(value, 25);
    AnimatedFloat relative(10);
    relative.animateBy(-4, 2.0f);
    relative.update(1.0f);
    EXPECT_FLOAT_EQ(relative, 8);
}

TEST(AnimatedFloat, SettingEndsTheAnimation) {
    AnimatedFloat value(0);
    value.animateTo(10, 1.0f);
    value.update(0.5f);
    // Without the cancel, the next update would carry the value on to 10.
    value.set(2);
    value.update(0.5f);
    EXPECT_FLOAT_EQ(value, 2);
    EXPECT_FALSE(value.isAnimating());
}

TEST(AnimatedFloat, ZeroDurationJumpsAtOnce) {
    AnimatedFloat value(0);
    value.animateTo(5, 0);
    EXPECT_FLOAT_EQ(value, 5);
    EXPECT_FALSE(value.isAnimating());
}

TEST(AnimatedFloat, ListenerMayStartTheNextAnimationWhenOneEnds) {
    AnimatedFloat value(0);
    value.changed.connect([&](float now, float) {
        // Runs inside the update that finishes the first animation. That update must not clear the
        // animation state after notifying, or the one started here would be lost.
        if (now == 1.0f) value.animateTo(0, 1.0f);
    });
    value.animateTo(1, 1.0f);
    value.update(1.0f);
    EXPECT_TRUE(value.isAnimating());
    value.update(0.5f);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST(AnimatedFloat, HandleDiesWithTheValue) {
    core::Handle<AnimatedFloat> handle;
    {
        AnimatedFloat value;
        handle = value.handle();
        EXPECT_EQ(handle.get(), &value);
    }
    EXPECT_EQ(handle.get(), nullptr);
}

}  // namespace
}  // namespace engine
