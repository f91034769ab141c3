/*
 * Checks the easing curves as plain functions from time to progress: first the rules shared by
 * whole groups of curves, then single values that tell one curve from another, and last the helper
 * that accepts a null curve.
 */
#include <gtest/gtest.h>

#include "engine/Easing.h"

namespace engine {
namespace {

struct Named {
    const char* name;
    EaseFunction ease;
};

// The end-point test runs over this table alone, so a new curve has to be added here to be
// covered.
const Named kAll[] = {
    {"linear", Easing::linear},           {"quadIn", Easing::quadIn},
    {"quadOut", Easing::quadOut},         {"quadInOut", Easing::quadInOut},
    {"cubeIn", Easing::cubeIn},           {"cubeOut", Easing::cubeOut},
    {"cubeInOut", Easing::cubeInOut},     {"sineIn", Easing::sineIn},
    {"sineOut", Easing::sineOut},         {"sineInOut", Easing::sineInOut},
    {"backIn", Easing::backIn},           {"backOut", Easing::backOut},
    {"backInOut", Easing::backInOut},     {"expoIn", Easing::expoIn},
    {"expoOut", Easing::expoOut},         {"elasticIn", Easing::elasticIn},
    {"elasticOut", Easing::elasticOut},   {"elasticInOut", Easing::elasticInOut},
    {"bounceIn", Easing::bounceIn},       {"bounceOut", Easing::bounceOut},
    {"bounceInOut", Easing::bounceInOut},
};

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (const Named& e : kAll) {
        SCOPED_TRACE(e.name);
        // The tolerance allows for float rounding in curves that are not exact at their ends.
        EXPECT_NEAR(e.ease(0), 0, 1e-5);
        EXPECT_NEAR(e.ease(1), 1, 1e-5);
    }
}

// An in-out curve is made of two halves that must meet at (0.5, 0.5); a mistake in either half
// shows up as a jump there.
TEST(Easing, InOutCurvesPassThroughTheMiddle) {
    for (EaseFunction ease : {Easing::quadInOut, Easing::cubeInOut, Easing::sineInOut, Easing::backInOut,
                              Easing::elasticInOut, Easing::bounceInOut}) {
        EXPECT_NEAR(ease(0.5f), 0.5f, 1e-5);
    }
}

TEST(Easing, KnownValues) {
    // In and out curves mirror each other, so their values at 0.5 add up to 1: 0.25 and 0.75 for
    // quad, 0.234375 and 0.765625 for bounce. The back and elastic curves may leave the range 0 to
    // 1, so callers must not expect a clamped result. For cubeInOut, 1 - 4 * 0.25^3 = 0.9375.
    const struct {
        const char* what;
        EaseFunction ease;
        float t, expected;
    } cases[] = {
        {"quadIn", Easing::quadIn, 0.5f, 0.25f},
        {"quadOut", Easing::quadOut, 0.5f, 0.75f},
        {"quadInOut", Easing::quadInOut, 0.25f, 0.125f},
        {"cubeIn", Easing::cubeIn, 0.5f, 0.125f},
        {"cubeOut", Easing::cubeOut, 0.5f, 0.875f},
        {"cubeInOut", Easing::cubeInOut, 0.75f, 0.9375f},
        {"sineIn", Easing::sineIn, 0.5f, 0.2928932f},
        {"sineOut", Easing::sineOut, 0.5f, 0.7071068f},
        {"backIn dips below zero", Easing::backIn, 0.5f, -0.0876975f},
        {"backOut overshoots", Easing::backOut, 0.5f, 1.0876975f},
        {"expoIn", Easing::expoIn, 0.5f, 0.03125f},
        {"expoOut", Easing::expoOut, 0.5f, 0.96875f},
        {"elasticOut", Easing::elasticOut, 0.25f, 1.125f},
        {"bounceOut", Easing::bounceOut, 0.5f, 0.765625f},
        {"bounceIn", Easing::bounceIn, 0.5f, 0.234375f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(c.ease(c.t), c.expected, 1e-5);
    }
}

TEST(Easing, NullMeansLinear) {
    // A null curve returns the time unchanged, so callers can leave the easing out.
    EXPECT_FLOAT_EQ(Easing::apply(nullptr, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(Easing::apply(Easing::quadIn, 0.5f), 0.25f);
}

}  // namespace
}  // namespace engine
