/*
 * Checks that a sprite is scaled evenly so that its longer side equals the given size, and that an
 * empty sprite is left alone.
 */
#include <gtest/gtest.h>

#include "additions/GeometryExtensions.h"
#include "common/KitFixture.h"
#include "engine/ImageSprite.h"

namespace plimora {
namespace {

class GeometryExtensionsTest : public kit::KitTest {};

TEST_F(GeometryExtensionsTest, FitsTheLongerSideIntoTheSquare) {
    struct Case {
        int w, h;
        float size, scale;
    };
    // The scale is the size over the longer side: 50 / 200 = 0.25 whichever side that is. The last
    // case enlarges, 80 / 40 = 2.
    const Case cases[] = {{200, 100, 50, 0.25f}, {100, 200, 50, 0.25f}, {80, 80, 40, 0.5f}, {10, 40, 80, 2}};
    for (const auto& c : cases) {
        engine::ImageSprite sprite(texture(c.w, c.h));
        auto& same = GeometryExtensions::setProportionalImageScale(sprite, c.size);
        EXPECT_EQ(&same, &sprite);
        EXPECT_FLOAT_EQ(sprite.scaleX.get(), c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(sprite.scaleY.get(), c.scale);
    }
    engine::ImageSprite empty;
    // Set to 3 first, so an untouched scale can be told from one reset to 1.
    empty.setScale(3);
    GeometryExtensions::setProportionalScale(empty, 50);
    EXPECT_FLOAT_EQ(empty.scaleX.get(), 3) << "an empty sprite keeps its scale instead of an infinite one";
}

}  // namespace
}  // namespace plimora
