/*
 * Checks how SmoothUpdater follows an observed integer, in frames of 0.1 s. The component sits on
 * an entity under the root, so the frame loop updates it and disposing that entity ends it.
 */
#include <gtest/gtest.h>

#include "common/KitFixture.h"
#include "common/SmoothUpdater.h"
#include "engine/Entity.h"

namespace plimora {
namespace {

class SmoothUpdaterTest : public kit::KitTest {
  protected:
    SmoothUpdater& make(float rate = 1) {
        auto e = engine::Entity::create("counter");
        auto& s = e->emplace<SmoothUpdater>(rate);
        entity = &root().addChild(std::move(e));
        return s;
    }
    engine::Entity* entity = nullptr;
};

TEST_F(SmoothUpdaterTest, EasesTowardsEachNewValueFromWhereItStands) {
    engine::ObservableInt stars(5);
    auto& s = make(1);
    s.connectInt(stars);
    int changes = 0;
    s.changed().connect([&](float, float) { ++changes; });
    game.frames(3, 0.1f);
    EXPECT_EQ(s.current.get(), 0) << "the value held at connection is not taken over";
    stars = 8;
    // Half a second at rate 1 covers half the way from 0 to 8, hence 4.
    game.frames(5, 0.1f);
    EXPECT_NEAR(s.current.get(), 4, 1e-3);
    EXPECT_EQ(changes, 5);
    stars = 3;  // restarts from the midway value with the full rate
    // Half the way again, now from 4 to 3, gives 3.5.
    game.frames(5, 0.1f);
    EXPECT_NEAR(s.current.get(), 3.5f, 1e-3);
    game.frames(5, 0.1f);
    EXPECT_NEAR(s.current.get(), 3, 1e-5);
    // Once the target is reached, further frames must emit nothing.
    const int settled = changes;
    game.frames(3, 0.1f);
    EXPECT_EQ(changes, settled);
}

TEST_F(SmoothUpdaterTest, ASecondIntReplacesTheFirstAndRemovalDisconnects) {
    engine::ObservableInt a(0), b(0);
    auto& s = make(0.5f);
    s.connectInt(a);
    s.connectInt(b);
    a = 10;
    game.frames(10, 0.1f);
    // Connecting b dropped a, so a's 10 never becomes a target.
    EXPECT_EQ(s.current.get(), 0);
    b = 2;
    game.frames(10, 0.1f);
    EXPECT_FLOAT_EQ(s.current.get(), 2);
    entity->dispose();
    game.frames(1);
    EXPECT_FALSE(b.changed.hasListeners());
    b = 7;  // nothing listens any more (ASan: nothing freed is touched)
}

}  // namespace
}  // namespace plimora
