/*
 * Builds small entity trees with box sprites of known size and checks hit testing, coordinate
 * conversion, component lookup and animated values. Hit tests pass a view point to
 * Sprite::hitTest() on the root and compare the returned address with the expected sprite.
 * Entities own their sprites, so the root must stay alive while the references are used.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Entity.h"
#include "engine/Sprite.h"
#include "support/BoxSprite.h"

namespace engine {
namespace {

using Box = support::BoxSprite;
using support::addBox;

struct HitCase {
    const char* what;
    float x, y, anchorX, anchorY, scaleX, scaleY, rotation;
    float viewX, viewY;
    bool hit;
};

TEST(Sprite, HitsTheTransformedNaturalBox) {
    // Fields after the name are position, anchor, scale, rotation in degrees and the view point.
    // In the row scaled about the anchor, the left edge is 100 - 50 * 2 = 0 and the top is 100 -
    // 25 * 2 = 50, so (1, 51) is inside. A quarter turn sends the height towards negative x: view
    // (-5, 50) is local (50, 5).
    const HitCase cases[] = {
        {"top-left corner", 10, 20, 0, 0, 1, 1, 0, 10, 20, true},
        {"last pixel inside", 10, 20, 0, 0, 1, 1, 0, 109.5f, 69.5f, true},
        {"right edge is outside", 10, 20, 0, 0, 1, 1, 0, 110, 30, false},
        {"left of the box", 10, 20, 0, 0, 1, 1, 0, 9.5f, 30, false},
        {"anchor moves the box up-left", 100, 100, 50, 25, 1, 1, 0, 50.5f, 75.5f, true},
        {"anchored box ends at x + w - anchor", 100, 100, 50, 25, 1, 1, 0, 150.5f, 100, false},
        {"scale doubles the box", 0, 0, 0, 0, 2, 2, 0, 199, 99, true},
        {"scale shrinks the box", 0, 0, 0, 0, 0.5f, 0.5f, 0, 60, 10, false},
        {"scale about the anchor", 100, 100, 50, 25, 2, 2, 0, 1, 51, true},
        {"quarter turn puts the width downwards", 0, 0, 0, 0, 1, 1, 90, -5, 50, true},
        {"quarter turn leaves the old place", 0, 0, 0, 0, 1, 1, 90, 50, 5, false},
        {"half turn about the centre", 50, 25, 50, 25, 1, 1, 180, 99, 49, true},
        {"zero scale hits nothing", 0, 0, 0, 0, 0, 1, 0, 0, 0, false},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.what);
        EntityPtr root = Entity::create("root");
        Box& box = addBox(*root, "box", 100, 50);
        box.setXY(c.x, c.y).setAnchor(c.anchorX, c.anchorY).setScaleXY(c.scaleX, c.scaleY);
        box.rotation = c.rotation;
        // Comparing with &box first turns a miss into false, whatever else hitTest() might return.
        EXPECT_EQ(Sprite::hitTest(*root, {c.viewX, c.viewY}) == &box, c.hit);
    }
}

TEST(Sprite, ParentTransformsApplyToChildren) {
    EntityPtr root = Entity::create("root");
    Entity& parent = root->addChild(Entity::create("parent"));
    // Scaled by 0.5 and moved by 100, the 100-wide box spans view x from 100 to 150; hence 149
    // hits, 151 misses and local (100, 100) maps to (150, 50).
    parent.add(std::make_unique<Sprite>()).setXY(100, 0).setScale(0.5f);
    Box& box = addBox(parent, "box", 100, 100);
    EXPECT_EQ(Sprite::hitTest(*root, {149, 49}), &box);
    EXPECT_EQ(Sprite::hitTest(*root, {151, 10}), nullptr);
    const Vec2 view = box.localToView({100, 100});
    EXPECT_FLOAT_EQ(view.x, 150);
    EXPECT_FLOAT_EQ(view.y, 50);
    const Vec2 back = box.viewToLocal(view);
    EXPECT_FLOAT_EQ(back.x, 100);
    EXPECT_FLOAT_EQ(back.y, 100);
}

TEST(Sprite, LaterChildrenAreOnTopAndTheParentIsHitBeneathThem) {
    EntityPtr root = Entity::create("root");
    Box& parent = root->add(std::make_unique<Box>(200, 200));
    Box& under = addBox(*root, "under", 100, 100);
    Box& over = addBox(*root, "over", 50, 50);
    EXPECT_EQ(Sprite::hitTest(*root, {10, 10}), &over);
    EXPECT_EQ(Sprite::hitTest(*root, {70, 70}), &under);
    EXPECT_EQ(Sprite::hitTest(*root, {150, 150}), &parent);
}

TEST(Sprite, HiddenPointerDisabledAndClippedSpritesAreNotHit) {
    EntityPtr root = Entity::create("root");
    Entity& group = root->addChild(Entity::create("group"));
    Sprite& groupSprite = group.add(std::make_unique<Sprite>());
    Box& box = addBox(group, "box", 100, 100);
    // Establishes that the point hits before anything is switched off. Each setting below is
    // undone before the next one is tried, so a miss has one cause.
    ASSERT_EQ(Sprite::hitTest(*root, {50, 50}), &box);

    box.setVisible(false);
    EXPECT_EQ(Sprite::hitTest(*root, {50, 50}), nullptr);
    box.setVisible(true);

    groupSprite.setPointerEnabled(false);  // takes the whole subtree out
    EXPECT_EQ(Sprite::hitTest(*root, {50, 50}), nullptr);
    groupSprite.setPointerEnabled(true);

    groupSprite.setClip(Rect{0, 0, 40, 40});
    EXPECT_EQ(Sprite::hitTest(*root, {30, 30}), &box);
    EXPECT_EQ(Sprite::hitTest(*root, {50, 50}), nullptr);
}

TEST(Sprite, EverySpriteClassIsFoundUnderTheSpriteKey) {
    EntityPtr e = Entity::create();
    Box& box = e->add(std::make_unique<Box>(1, 1));
    EXPECT_EQ(e->sprite(), &box);
    EXPECT_EQ(e->get<Box>(), &box);
    e->add(std::make_unique<Sprite>());  // replaces the box
    // Box and Sprite share one slot, so the lookup by the derived class must report null once a
    // plain Sprite fills it.
    EXPECT_EQ(e->get<Box>(), nullptr);
    EXPECT_NE(e->sprite(), nullptr);
}

TEST(Sprite, UpdateAdvancesItsAnimatedValues) {
    EntityPtr root = Entity::create("root");
    Box& box = addBox(*root, "box", 10, 10);
    box.alpha.animateTo(0, 1.0f);
    box.x.animateTo(100, 0.5f);
    // Values move linearly: a quarter of alpha's one second gives 1 - 0.25 = 0.75, and half of x's
    // half second gives 50.
    root->update(0.25f);
    EXPECT_FLOAT_EQ(box.alpha, 0.75f);
    EXPECT_FLOAT_EQ(box.x, 50);
    root->update(0.25f);
    EXPECT_FLOAT_EQ(box.x, 100);
    EXPECT_FALSE(box.x.isAnimating());
}

}  // namespace
}  // namespace engine
