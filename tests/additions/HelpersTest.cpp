/*
 * Pins the exact output of the number and clock helpers, mostly with tables of inputs and expected
 * texts that include NaN, infinities and values beyond 32 bits. The random helpers draw on the
 * running engine's generator, so playRun builds a headless game from a seed and logs what happens
 * in it. Equal seeds must give equal logs, and without an engine the helpers must throw.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "additions/Helpers.h"
#include "engine/EmitterSprite.h"
#include "engine/Engine.h"
#include "engine/ParticleDefinition.h"
#include "support/HeadlessGame.h"

namespace plimora {
namespace {

struct FormatCase {
    double n;
    int digits;
    const char* text;
};

TEST(HelpersTest, FormatNumberPicksTheSuffixBeforeRounding) {
    const double inf = std::numeric_limits<double>::infinity();
    // The unrounded value picks the suffix: 999999 is below a million, so it becomes 999.999k and
    // rounds to 1000.00k, not 1.00M. Whole numbers under 1000 get no decimals, while 2.5 is padded
    // to 2.50.
    const FormatCase cases[] = {
        {0, 2, "0"},
        {999, 2, "999"},
        {-12, 2, "-12"},
        {1000, 2, "1.00k"},
        {1500, 1, "1.5k"},
        {1500, 0, "2k"},
        {2.5, 2, "2.50"},
        {0.2, 2, "0.20"},
        {-2500, 2, "-2.50k"},
        {12345678, 2, "12.35M"},
        {999999, 2, "1000.00k"},
        {999.999, 2, "1000.00"},
        {2e30, 2, "2.00YZ"},
        {5e33, 2, "5000.00YZ"},
        {3e9, 2, "3.00B"},
        {7.5e15, 1, "7.5P"},
        {-0.0, 2, "0"},
        {-0.05, 2, "-0.05"},
        {std::nan(""), 2, "NaN"},
        {inf, 2, "Infinity"},
        {-inf, 2, "-Infinity"},
        // The scaled value no longer fits 32 bits: it saturates instead of an undefined cast.
        {5e37, 2, "21474836.47YZ"},
        {-5e37, 2, "-21474836.48YZ"},
    };
    // In the last two cases 5e37 / 1e30 is 5e7, and two decimals make it 5e9, above the 32-bit
    // maximum 2147483647, which then reads 21474836.47.
    for (const auto& c : cases) {
        EXPECT_EQ(Helpers::formatNumber(c.n, c.digits), c.text) << c.n << " digits " << c.digits;
    }
}

TEST(HelpersTest, FloatToStringPrecisionPadsAndKeepsTheSign) {
    // Halves round upwards: 2.5 gives 3 and -2.5 gives -2. A value that rounds to zero loses its
    // sign, as -0.004 does, and a negative digit count works like 0.
    const FormatCase cases[] = {
        {0.05, 2, "0.05"},       {0, 2, "0.00"},
        {12.345678, 2, "12.35"}, {3, 2, "3.00"},
        {0.999, 2, "1.00"},      {2.5, 0, "3"},
        {-2.5, 0, "-2"},         {-0.05, 2, "-0.05"},
        {-0.5, 2, "-0.50"},      {-1.25, 2, "-1.25"},
        {-0.004, 2, "0.00"},     {0.001, 3, "0.001"},
        {1.5, -3, "2"},          {1e300, 2, "21474836.47"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Helpers::floatToStringPrecision(c.n, c.digits), c.text) << c.n << " digits " << c.digits;
    }
}

TEST(HelpersTest, CommaGrouping) {
    // The minus sign is not counted as a digit, so "-123" gets no comma.
    const std::pair<const char*, const char*> cases[] = {
        {"1234567", "1,234,567"}, {"1000", "1,000"}, {"123", "123"}, {"", ""},
        {"-1234", "-1,234"},      {"-123", "-123"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Helpers::stringRoundedNumberToCommaString(in), out) << in;
    // Rounding comes before grouping: 999999.5 becomes 1000000 and gains a second comma.
    EXPECT_EQ(Helpers::floatToRoundedCommasString(999999.5), "1,000,000");
    EXPECT_EQ(Helpers::floatToRoundedCommasString(-1234.4), "-1,234");
    EXPECT_EQ(Helpers::floatToRoundedCommasString(std::nan("")), "NaN");
}

TEST(HelpersTest, ClockStringDropsDaysAndClampsNegatives) {
    // Only the time within a day is kept: 90000 is 86400 + 3600 and shows one hour. Fractions are
    // cut, not rounded, so 3599.9 stays at 59:59.
    const std::pair<double, const char*> cases[] = {
        {0, "00:00:00"},
        {86399, "23:59:59"},
        {86400, "00:00:00"},
        {90000, "01:00:00"},
        {3599.9, "00:59:59"},
        {3723, "01:02:03"},
        {-5, "00:00:00"},
        {std::nan(""), "00:00:00"},
        {std::numeric_limits<double>::infinity(), "00:00:00"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(Helpers::getClockString(seconds), text) << seconds;
    // Huge values go through fmod, never through an integer cast.
    const std::string huge = Helpers::getClockString(1e300);
    // An ASSERT, because the lines below index into the text.
    ASSERT_EQ(huge.size(), 8u);
    EXPECT_EQ(huge[2], ':');
    // Comparing as text works because both sides have two digits.
    EXPECT_LT(huge.substr(0, 2), "24");
}

TEST(HelpersTest, HoursClockStringKeepsTheWholeHoursOfALongCountdown) {
    // 86400 and 90000 show 24 and 25 hours here, where the day clock starts again from zero. The
    // hours may grow past two digits: 360000 s is 100 h.
    const std::pair<double, const char*> cases[] = {
        {0, "00:00:00"},
        {3605, "01:00:05"},
        {86399, "23:59:59"},
        {86400, "24:00:00"},
        {90000, "25:00:00"},
        {360000 + 59, "100:00:59"},
        {3599.9, "00:59:59"},
        {-5, "00:00:00"},
        {std::nan(""), "00:00:00"},
        {std::numeric_limits<double>::infinity(), "00:00:00"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(Helpers::getHoursClockString(seconds), text) << seconds;
    // A clock gone wild saturates instead of wrapping into a short or negative wait.
    const std::string huge = Helpers::getHoursClockString(1e300);
    // The ten leading characters are the hours, held at the 32-bit maximum.
    EXPECT_EQ(huge.substr(0, 10), "2147483647");
}

TEST(HelpersTest, AddZeros) {
    EXPECT_EQ(Helpers::addZeros(5, 2), "05");
    EXPECT_EQ(Helpers::addZeros(123, 2), "123");
    EXPECT_EQ(Helpers::addZeros(7, 4), "0007");
    // The sign counts towards the width, so -5 at width 3 gets one zero. Longer numbers are never
    // cut.
    EXPECT_EQ(Helpers::addZeros(-5, 3), "-05");
    EXPECT_EQ(Helpers::addZeros(0, 0), "0");
}

TEST(HelpersTest, RoundingSaturatesInsteadOfOverflowing) {
    EXPECT_EQ(Helpers::roundToInt32(2.5), 3);
    // std::round would give -3 here; the helper takes halves towards positive infinity.
    EXPECT_EQ(Helpers::roundToInt32(-2.5), -2);
    EXPECT_EQ(Helpers::roundToInt32(1e20), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(Helpers::roundToInt32(-1e20), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(Helpers::roundToInt32(std::nan("")), 0);
    // Truncation drops the fraction; a floor would give -4.
    EXPECT_EQ(Helpers::truncToInt32(-3.9), -3);
}

// One short run: particles, a repeating timer and the game's random helpers all draw on the run's one
// generator; the log holds everything that depends on it.
std::vector<std::int64_t> playRun(std::uint64_t seed) {
    using namespace std::chrono_literals;
    support::HeadlessGame game({.width = 60, .height = 60, .seed = seed});
    auto def = std::make_shared<engine::ParticleDefinition>();
    def->maxParticles = 30;
    // Lifetimes spread by the variance, so the particle count logged below depends on the random
    // draws too.
    def->lifespan = 0.4f;
    def->lifespanVariance = 0.3f;
    auto& emitter = game.root()
                        .addChild(engine::Entity::create("emitter"))
                        .emplace<engine::EmitterSprite>(def, game.engine().random());
    std::vector<std::int64_t> log;
    // The lambda holds log and emitter by reference; it does its work during advanceSeconds below,
    // while both are alive.
    game.engine().timers().repeating(100ms, [&] {
        log.push_back(Helpers::getRandRange(0, 1'000'000));
        log.push_back(Helpers::chanceTest(50) ? 1 : 0);
        log.push_back(static_cast<std::int64_t>(emitter.particleCount()));
    });
    game.advanceSeconds(1.5);
    // The clock is logged as well, so a run that read the real time would not repeat.
    log.push_back(game.engine().wallClock().milliseconds().count());
    return log;
}

TEST(HelpersTest, TwoRunsWithOneSeedReplayExactly) {
    const std::vector<std::int64_t> first = playRun(42);
    // 1.5 s at one tick per 100 ms is 15 ticks with three values each, plus the clock: 46 entries.
    ASSERT_EQ(first.size(), 15u * 3 + 1);
    EXPECT_EQ(playRun(42), first);
    // Without this check, a generator that ignored its seed would pass.
    EXPECT_NE(playRun(43), first);
}

TEST(HelpersTest, RandomnessAndDatesComeOnlyFromARunningEngine) {
    // The checks below mean something only while no engine is current, so the test stops here if
    // one is.
    ASSERT_THROW((void)engine::Engine::current(), std::logic_error);
    EXPECT_THROW((void)Helpers::getRandRange(0, 10), std::logic_error);
    EXPECT_THROW((void)Helpers::chanceTest(50), std::logic_error);
    EXPECT_THROW((void)Helpers::getCurrentDateString(), std::logic_error);
}

}  // namespace
}  // namespace plimora
