#include <gtest/gtest.h>

#include "engine/ImageSprite.h"
#include "support/HeadlessGame.h"
#include "support/ResidentMemory.h"

namespace {

// Headless frames have no vsync to hold them back: a software GL driver keeps the vertices of every
// draw call queued (hundreds of MB within seconds of play) unless the application waits for each frame.
TEST(ApplicationTest, HeadlessFramesDoNotPileUpInTheDriver) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP()
        << "the address sanitizer keeps freed memory in quarantine, so resident memory says nothing here";
#endif
    support::HeadlessGame game;
    engine::Image red(16, 16), blue(16, 16);
    red.fill({200, 40, 40, 255});
    blue.fill({40, 40, 200, 255});
    const engine::TexturePtr textures[] = {game.renderer().createTexture(red),
                                           game.renderer().createTexture(blue)};
    // Alternating pictures: every sprite is a draw call of its own, as on a busy screen.
    for (int i = 0; i < 400; ++i) {
        auto& sprite =
            game.root().addChild(engine::Entity::create()).emplace<engine::ImageSprite>(textures[i % 2]);
        const int column = i % 20, row = i / 20;
        sprite.setXY(static_cast<float>(column * 27), static_cast<float>(row * 48));
    }
    game.frames(5);
    const double settled = support::residentMb();
    // One frame at a time: each is drawn (a longer run of frames draws only its last).
    for (int i = 0; i < 120; ++i) game.frames(1);
    EXPECT_LT(support::peakResidentMb() - settled, 8.0) << "on the " << game.renderer().name() << " renderer";
}

}  // namespace
