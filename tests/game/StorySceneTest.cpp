/*
 * Plays the comic story over a stand-alone splash and checks how its pages turn by timer, arrow
 * and slide, and how it ends. The fixture loads the real comic pictures, opens the story and
 * counts the calls of its leave callback, which must come exactly once however the end is reached.
 * What the player sees is read back from the entity tree by name and by comparing textures with
 * those of the atlas. The fixture has already let 500 ms pass when a test begins, so every time in
 * the tests is shifted by that much.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "engine/AssetPack.h"
#include "engine/FillSprite.h"
#include "engine/ImageSprite.h"
#include "game/PreloaderFixture.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora::test {
namespace {

class StorySceneTest : public PreloaderTest {
  protected:
    // The pack has to be loaded before the atlas, which reads its sheets from it, and both must be
    // in GameContext before the story opens. PLIMORA_ASSETS_DIR must be set, as getenv gives null
    // otherwise.
    void SetUp() override {
        PreloaderTest::SetUp();
        GameContext::comicPack = engine::AssetPack::load(std::getenv("PLIMORA_ASSETS_DIR"), "comic_assets2x");
        GameContext::comicAtlas =
            std::make_shared<TexturePackerAssetPack>(GameContext::comicPack, "assets{n}.xml");
        // Adds the second set of sheets to the same atlas, so pictures of either set are found by
        // name in one place.
        GameContext::comicAtlas->addLibraries(GameContext::comicPack, "assets{n}_native_only.xml");
        auto splash = engine::Entity::create("splash");
        auto ground = engine::Entity::create("splash_ground");
        ground->emplace<engine::FillSprite>(engine::Color::fromRgb(0xF0F0F0),
                                            static_cast<float>(Consts::WIDTH),
                                            static_cast<float>(Consts::HEIGHT));
        splash->addChild(std::move(ground));
        // The scene owns the splash; this pointer only looks at it and holds as long as the scene
        // keeps the child.
        splash_ = &boot_->scene().addChild(std::move(splash));
        StoryScene::displayComic(boot_->scene(), *splash_, [this] { ++left_; });
        // Puts the checks half a second behind each turn of a page, clear of the moment itself.
        advance(500ms);
    }

    // Only usable while the story is open and for names that exist: comicEntity is null once it
    // has ended, and neither result is checked.
    [[nodiscard]] engine::Entity& part(const char* name) {
        return *StoryScene::comicEntity()->findChild(name);
    }
    [[nodiscard]] bool visible(const char* name) { return part(name).sprite()->visible(); }
    // Compares texture identity, so it needs the atlas, which is released when the story ends.
    [[nodiscard]] bool skipShows(const std::string& picture) {
        auto* sprite = static_cast<engine::ImageSprite*>(part("skip").sprite());
        return sprite->texture() == GameContext::comicAtlas->getTexture(picture, false);
    }
    // Gives the first dot that shows the lit picture, or -1 if none does.
    [[nodiscard]] int dotOn() {
        for (int k = 0; k < StoryScene::PAGES; ++k) {
            auto* sprite =
                static_cast<engine::ImageSprite*>(part(("dot_" + std::to_string(k)).c_str()).sprite());
            if (sprite->texture() == GameContext::comicAtlas->getTexture("dot_on", false)) return k;
        }
        return -1;
    }
    // A swipe of (dx, dy) design units centred on the page, so that it starts and ends on the page, not on
    // an arrow.
    void slide(float dx, float dy = 0) {
        // A negative dx is a slide to the left: -200 runs from 100 units right of the middle to
        // 100 units left of it.
        const engine::Vec2 mid{static_cast<float>(Consts::WIDTH) / 2, static_cast<float>(Consts::HEIGHT) / 2};
        game().swipe({mid.x - dx / 2, mid.y - dy / 2}, {mid.x + dx / 2, mid.y + dy / 2});
        advance(400ms);
    }

    engine::Entity* splash_ = nullptr;
    int left_ = 0;
};

TEST_F(StorySceneTest, LeftAloneThePagesTurnEveryFourSecondsAndTheStoryEndsOnce) {
    EXPECT_EQ(StoryScene::currentPage(), 0);
    EXPECT_FALSE(visible("story_arrow_prev"));
    EXPECT_TRUE(skipShows("skip"));
    // The checks fall at 4.5, 8.5, 12.5, 16.5 and 20.5 s, each half a second after a turn.
    for (int page = 1; page < StoryScene::PAGES; ++page) {
        advance(4s);
        EXPECT_EQ(StoryScene::currentPage(), page);
        EXPECT_EQ(dotOn(), page);
    }
    EXPECT_FALSE(visible("story_arrow_next"));
    EXPECT_TRUE(skipShows("play"));
    EXPECT_EQ(left_, 0);
    advance(4s);  // 24 s: the story ends as a press of "play" would
    advance(500ms);
    EXPECT_EQ(left_, 1);
    EXPECT_EQ(StoryScene::comicEntity(), nullptr);
    EXPECT_EQ(GameContext::comicAtlas, nullptr) << "the story's pictures are released";
    EXPECT_FLOAT_EQ(splash_->childAt(0)->sprite()->alpha.get(), 1) << "the splash is back";
    // Long enough for two more turns, so a timer left running would show as a second leave.
    advance(10s);
    EXPECT_EQ(left_, 1);
}

// The steps build on each other: each row's page is the result of all the acts before it, so the
// order of the rows matters.
TEST_F(StorySceneTest, ArrowsAndSlidesTurnPagesByHandAndStopTheTurning) {
    struct Step {
        const char* what;
        std::function<void()> act;
        int page;
    };
    // The entities are looked up when a step runs, not when the table is built.
    const Step steps[] = {
        {"a slide right on the first page does nothing", [this] { slide(200); }, 0},
        {"the next arrow", [this] { tapEntity(part("story_arrow_next")); }, 1},
        {"a short slide does nothing", [this] { slide(-20); }, 1},
        {"a mostly vertical slide does nothing", [this] { slide(-60, 200); }, 1},
        {"a slide left", [this] { slide(-200); }, 2},
        {"a slide right", [this] { slide(200); }, 1},
        {"the back arrow", [this] { tapEntity(part("story_arrow_prev")); }, 0},
    };
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(StoryScene::currentPage(), step.page) << step.what;
        EXPECT_EQ(dotOn(), step.page) << step.what;
    }
    // Covers two automatic turns, had the timer still been running.
    advance(10s);
    EXPECT_EQ(StoryScene::currentPage(), 0) << "turned by hand, the pages no longer turn by themselves";

    // Five taps with no wait between them must give five turns, from page 0 to 5.
    for (int page = 1; page < StoryScene::PAGES; ++page) tapEntity(part("story_arrow_next"));
    advance(400ms);
    EXPECT_EQ(StoryScene::currentPage(), 5);
    EXPECT_FALSE(visible("story_arrow_next"));
    slide(-200);
    EXPECT_EQ(StoryScene::currentPage(), 5) << "a slide left on the last page does nothing";
    EXPECT_TRUE(skipShows("play"));
    tapEntity(part("story_arrow_prev"));
    EXPECT_EQ(StoryScene::currentPage(), 4);
    EXPECT_TRUE(skipShows("play")) << "going back keeps the button reading play";
    EXPECT_EQ(left_, 0);
}

TEST_F(StorySceneTest, SkipLeavesOnceEvenWhenTheStoryEndsMeanwhile) {
    // The clock stands at 4.5 s and the next turn is due at 8 s.
    advance(4s);  // page 2 (index 1), well before the next turn
    ASSERT_EQ(StoryScene::currentPage(), 1);
    tapEntity(part("skip"));
    EXPECT_TRUE(StoryScene::isLeaving());
    EXPECT_TRUE(skipShows("skip_pressed"));
    advance(100ms);
    EXPECT_EQ(StoryScene::currentPage(), 1) << "no page turns once leaving";
    // The story's entities are still on the tree while it leaves, so they can be tapped, but the
    // taps must change nothing.
    tapEntity(part("skip"));
    tapEntity(part("story_arrow_next"));
    EXPECT_EQ(StoryScene::currentPage(), 1) << "no input once leaving";
    advance(1s);
    EXPECT_EQ(left_, 1);
    // Goes beyond the 24 s at which the untouched story would end by itself.
    advance(30s);
    EXPECT_EQ(left_, 1) << "the story's own end cannot leave a second time";
}

TEST_F(StorySceneTest, TheFinalPageAndItsTimerRaceTheSkipPress) {
    for (int page = 1; page < StoryScene::PAGES; ++page) advance(4s);
    ASSERT_EQ(StoryScene::currentPage(), 5);
    // 0.5 s from the fixture, five pages of 4 s and these 3.4 s make 23.9 s, so the press falls
    // just before the end at 24 s.
    advance(3400ms);
    tapEntity(part("skip"));  // within the frames before the automatic end
    advance(2s);
    EXPECT_EQ(left_, 1);
}

TEST_F(StorySceneTest, APageShowsOverTheFadedSplash) {
    // At 5 s the second page has been up for a second.
    advance(4500ms);
    const auto shot = game().screenshot();
    const auto file = std::filesystem::temp_directory_path() / "plimora-story-page.png";
    shot.savePng(file);
    std::cout << "screenshot: " << file << "\n";
    // The splash's light ground has faded out around the page; the page itself is drawn in the middle.
    const auto corner = shot.pixel(2, 2);
    // The splash ground is 240 in each channel, a sum of 720, so a sum under 60 can only be read
    // once it has almost gone.
    EXPECT_LT(int{corner.r} + corner.g + corner.b, 60);
    const auto middle = shot.pixel(Consts::WIDTH / 2, Consts::HEIGHT / 2);
    EXPECT_GT(int{middle.r} + middle.g + middle.b, 60);
}

}  // namespace
}  // namespace plimora::test
