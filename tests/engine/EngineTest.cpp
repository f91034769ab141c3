/*
 * Runs a whole Engine on hand-driven clocks and checks how a frame proceeds: the entity tree is
 * updated first, then the timers that have come due. Much of it is about failure: an exception
 * from a component, timer, action or pointer listener ends up as a message in uncaughtError while
 * the rest goes on, but running out of memory leaves update() as an exception. Frame time is
 * passed to update(), whereas timers follow the monotonic clock, so tests move the two separately.
 * The last tests cover engine teardown and the Stage's size and orientation signals.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/ManualMonotonicClock.h"
#include "core/ManualWallClock.h"
#include "engine/ActionRunner.h"
#include "engine/AssetPack.h"
#include "engine/CallFunction.h"
#include "engine/Engine.h"
#include "engine/Sprite.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// Turns a function into a component, so a test can run any code, including code that throws, in
// the middle of a tree update. name() returns a view of key_, valid only while the component
// lives.
class Hook : public Component {
  public:
    explicit Hook(std::string key, std::function<void(float)> fn)
        : key_(std::move(key)), fn_(std::move(fn)) {}
    [[nodiscard]] std::string_view name() const override { return key_; }
    void onUpdate(float dt) override { fn_(dt); }

  private:
    std::string key_;
    std::function<void(float)> fn_;
};

struct EngineFixture : ::testing::Test {
    // Declared ahead of the engine, so it is already capturing while the engine is built and still
    // capturing while it is destroyed.
    core::LogCapture quiet;  // the errors below are expected
    std::unique_ptr<core::ManualMonotonicClock> ownedClock = std::make_unique<core::ManualMonotonicClock>();
    // Members are initialised in order, so this reference is taken before the engine's options
    // move the clock away. Afterwards ownedClock is empty, and the tests must go through this
    // reference.
    core::ManualMonotonicClock& clock = *ownedClock;
    Engine engine{EngineOptions{.wallClock = std::make_unique<core::ManualWallClock>(2000.0),
                                .monotonicClock = std::move(ownedClock),
                                .seed = 7,
                                .stageWidth = 540,
                                .stageHeight = 960}};
    std::vector<std::string> errors;

    EngineFixture() {
        engine.uncaughtError.connect([this](const std::string& message) { errors.push_back(message); });
    }
    Entity& entityWith(const std::string& key, std::function<void(float)> fn) {
        Entity& e = engine.root().addChild(Entity::create(key));
        e.add(std::make_unique<Hook>(key, std::move(fn)));
        return e;
    }
};

TEST_F(EngineFixture, ElapsedSecondsAreCappedAtOneSecond) {
    // No expected value is negative, so -1 would show that the first update never reached the
    // probe.
    float seen = -1;
    entityWith("probe", [&](float dt) { seen = dt; });
    // Negative and NaN times count as no time at all. NaN needs care, as every ordered comparison
    // with it is false, so it can slip through a simple range check.
    const struct {
        float given, expected;
    } cases[] = {{5.0f, 1.0f},
                 {1.0f, 1.0f},
                 {0.016f, 0.016f},
                 {-1.0f, 0.0f},
                 {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    double total = 0;
    for (const auto& c : cases) {
        engine.update(c.given);
        EXPECT_FLOAT_EQ(seen, c.expected) << c.given;
        total += c.expected;
    }
    // The frame clock adds up the limited values, 1 + 1 + 0.016, not the ones passed in.
    EXPECT_NEAR(engine.frameClock().seconds(), total, 1e-6);
}

TEST_F(EngineFixture, IsTheInstanceWhileItLives) {
    EXPECT_EQ(&Engine::current(), &engine);
    {
        // A second engine takes over as the current one for this block, and its destruction has to
        // bring the outer one back.
        Engine inner;
        EXPECT_EQ(&Engine::current(), &inner);
    }
    EXPECT_EQ(&Engine::current(), &engine);
}

TEST_F(EngineFixture, ThrowingUpdateIsSignalledAndTheGameGoesOn) {
    int before = 0, after = 0;
    entityWith("before", [&](float) { ++before; });
    // Placed between two counting entities to show that the exception stops neither the siblings
    // before it nor those after it.
    entityWith("thrower", [](float) { throw std::runtime_error("boom"); });
    entityWith("after", [&](float) { ++after; });
    engine.update(0.1f);
    engine.update(0.1f);
    // One message per frame: a throwing component stays in the tree and is run again.
    EXPECT_EQ(errors, (std::vector<std::string>{"boom", "boom"}));
    EXPECT_EQ(before, 2);
    EXPECT_EQ(after, 2);
    EXPECT_TRUE(quiet.contains("boom", core::LogLevel::Error));
}

// Running out of memory is not reported and played through: a start that never built its scene would
// then end as a success.
TEST_F(EngineFixture, OutOfMemoryEndsTheFrameInsteadOfBeingSignalled) {
    entityWith("hungry", [](float) { throw std::bad_alloc(); });
    EXPECT_THROW(engine.update(0.1f), std::bad_alloc);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(quiet.contains("Out of memory in update", core::LogLevel::Error));

    // The first entity is disposed so that the next bad_alloc can only come from the timer, which
    // is run by another part of the frame.
    engine.root().children().front()->dispose();
    engine.timers().delayedCall(10ms, [] { throw std::bad_alloc(); });
    clock.advance(20ms);
    EXPECT_THROW(engine.update(0.1f), std::bad_alloc);
    EXPECT_TRUE(errors.empty());
}

// The game never catches a missing asset: the report must say which one it was.
TEST_F(EngineFixture, AMissingAssetReachesTheUncaughtErrorSignalWithItsName) {
    // The pack has nothing in it, so each lookup below throws. All three errors come out of a
    // single update, in the order the entities were added.
    const AssetPack pack("ui");
    entityWith("texture", [&](float) { (void)pack.texture("coin"); });
    entityWith("sound", [&](float) { (void)pack.sound("click"); });
    entityWith("file", [&](float) { (void)pack.file("config.json"); });
    engine.update(0.1f);
    EXPECT_EQ(errors, (std::vector<std::string>{"Missing texture [name=coin]", "Missing sound [name=click]",
                                                "Missing file [name=config.json]"}));
    EXPECT_TRUE(quiet.contains("Missing texture [name=coin]", core::LogLevel::Error));
}

TEST_F(EngineFixture, ThrowingTimerIsSignalledAndOtherTimersStillFire) {
    bool other = false;
    engine.timers().delayedCall(10ms, [] { throw std::runtime_error("timer failed"); });
    engine.timers().delayedCall(20ms, [&] { other = true; });
    // Both timers are due in the same update, the throwing one first, so the other fires only if
    // the exception is contained per timer.
    clock.advance(30ms);
    engine.update(0.016f);
    EXPECT_EQ(errors, std::vector<std::string>{"timer failed"});
    EXPECT_TRUE(other);
    // The failed timer must not fire again, so the error count stays at one.
    engine.update(0.016f);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(EngineFixture, ThrowingActionIsDroppedAfterOneReport) {
    auto& runner = engine.root().addChild(Entity::create("runner")).emplace<ActionRunner>();
    // An int is not a std::exception and has no what(), so the signal carries a fixed text
    // instead.
    runner.run(std::make_unique<CallFunction>([] { throw 42; }));
    // Three frames but one report: unlike a component, an action that throws is removed from its
    // runner.
    for (int i = 0; i < 3; ++i) engine.update(0.1f);
    EXPECT_EQ(errors, std::vector<std::string>{"unknown error"});
    EXPECT_EQ(runner.runningCount(), 0u);
}

TEST_F(EngineFixture, ThrowingPointerListenerIsSignalled) {
    int presses = 0;
    engine.pointer().down.connect([](const PointerEvent&) { throw std::logic_error("bad tap"); });
    engine.pointer().up.connect([&](const PointerEvent&) { ++presses; });
    // No update() is called here: listeners run, and their exceptions are caught, during the
    // submit call itself. The failed press does not keep the release from being delivered.
    engine.pointer().submitDown(1, 1);
    engine.pointer().submitUp(1, 1);
    EXPECT_EQ(errors, std::vector<std::string>{"bad tap"});
    EXPECT_EQ(presses, 1);
}

TEST_F(EngineFixture, TimersRunAfterTheTreeOnTheMonotonicClock) {
    std::string order;
    entityWith("tree", [&](float) { order += "tree "; });
    engine.timers().delayedCall(100ms, [&] { order += "timer "; });
    // The manual clock has not moved, so the 100 ms timer is not due, however much frame time is
    // given.
    engine.update(1.0f);  // a second of frame time is not elapsed real time
    EXPECT_EQ(order, "tree ");
    clock.advance(100ms);
    engine.update(0.016f);
    // In the second frame both are ready, and the tree comes before the timer.
    EXPECT_EQ(order, "tree tree timer ");
}

TEST_F(EngineFixture, SeededRandomReplays) {
    Random again(7);
    // This holds only while nothing else has drawn from the engine's generator, as one extra draw
    // would shift the sequence.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(engine.random().nextInt(0, 1000), again.nextInt(0, 1000));
    EXPECT_EQ(engine.random().seed(), 7u);
}

// Uses no fixture, because the fixture's engine would still be current at the end, when there must
// be none.
TEST(Engine, DestroyingTheEngineDisposesTheTree) {
    core::Handle<Entity> child;
    bool removed = false;
    {
        Engine engine;
        Entity& e = engine.root().addChild(Entity::create("child"));
        // The flag becomes true only if the hook runs and the dying engine is still the current
        // one. It writes through a pointer to a variable outside the block, so the result can be
        // read after the engine is gone.
        struct Watch : Component {
            bool* flag = nullptr;
            Engine* expected = nullptr;
            [[nodiscard]] std::string_view name() const override { return "Watch"; }
            void onRemoved() override { *flag = &Engine::current() == expected; }
        };
        auto& watch = e.emplace<Watch>();
        watch.flag = &removed;
        watch.expected = &engine;
        child = &e;
    }
    EXPECT_EQ(child.get(), nullptr);
    EXPECT_TRUE(removed);  // the hooks could still reach the engine
    EXPECT_THROW((void)Engine::current(), std::logic_error);
}

TEST(Stage, ResizedFiresOnlyOnRealChange) {
    Stage stage(540, 960);
    int resizes = 0;
    stage.resized.connect([&] { ++resizes; });
    // The size is unchanged, so this call must stay silent. The next one swaps the sides, which
    // makes the stage wider than high.
    stage.resize(540, 960);
    stage.resize(960, 540);
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(stage.orientation(), Orientation::Landscape);
    stage.lockOrientation(Orientation::Portrait);
    EXPECT_EQ(stage.lockedOrientation(), Orientation::Portrait);
}

TEST(Stage, TheOrientationLockTellsThePlatformOnlyWhenItChanges) {
    Stage stage(960, 540);
    std::vector<std::optional<Orientation>> told;
    // An empty optional means that the lock was released. Five calls follow but only three are
    // told: repeating the same lock and unlocking twice change nothing.
    stage.orientationLockChanged.connect([&](std::optional<Orientation> lock) { told.push_back(lock); });
    stage.lockOrientation(Orientation::Portrait);
    stage.lockOrientation(Orientation::Portrait);
    stage.lockOrientation(Orientation::Landscape);
    stage.unlockOrientation();
    stage.unlockOrientation();
    EXPECT_EQ(told, (std::vector<std::optional<Orientation>>{Orientation::Portrait, Orientation::Landscape,
                                                             std::nullopt}));
    // The lock does not pretend the screen has turned: the size still says how it stands.
    EXPECT_EQ(stage.orientation(), Orientation::Landscape);
}

}  // namespace
}  // namespace engine
