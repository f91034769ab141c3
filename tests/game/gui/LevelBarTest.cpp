// The level bar on the played scene: each level-up opens the popup "level", which counts the completed
// level's reward stars into the player's stars (whole, however early it goes), silences music and
// effects without the silence reaching the stored settings, and queues behind other popups.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/SoundSystem.h"
#include "engine/TextSprite.h"
#include "game/GameContext.h"
#include "game/GuiHooks.h"
#include "game/LevelStepper.h"
#include "game/Resources.h"
#include "game/gui/HudBarsFixture.h"
#include "game/gui/LevelBar.h"

namespace plimora {
namespace {

using Json = platform::Json;

// Each test starts at level index 0 with no experience and with its own level table, so the
// expected numbers (5 stars, then 7, then 0) come from this class and not from the game's shipped
// config.
class LevelBarTest : public HudBarsFixture {
  protected:
    // The order matters: the base boots the core that owns the config and document, the table and
    // the player's progress go in next, and only then does the scene start and read them. A failed
    // assertion on the bar ends the test before its body can dereference a null pointer.
    void SetUp() override {
        HudBarsFixture::SetUp();
        // Three levels of our own: plain stars, a reward with a picture, and a negative reward.
        GameContext::gConfig()["levels"] = Json::array({
            {{"experience_to_next_level", 10},
             {"rewardType", ""},
             {"rewardParams", Json::array()},
             {"rewardStars", 5.9},
             {"rewardText", ""}},
            {{"experience_to_next_level", 30},
             {"rewardType", "getSuperPobboCooldown"},
             {"rewardParams", Json::array()},
             {"rewardStars", 7},
             {"rewardText", "Quicker cooking!"}},
            {{"experience_to_next_level", 60},
             {"rewardType", ""},
             {"rewardParams", Json::array()},
             {"rewardStars", -4},
             {"rewardText", ""}},
            {{"experience_to_next_level", 100},
             {"rewardType", ""},
             {"rewardParams", Json::array()},
             {"rewardStars", 2},
             {"rewardText", ""}},
        });
        doc()["level"] = 0;
        doc()["experience"] = 0;
        startPlay();
        LevelStepper::init();
        ASSERT_NE(GameScene::levelBar, nullptr);
    }
    // Looks the static pointer up on every call, so after a second startPlayScene() it yields
    // whatever bar the scene has registered by then.
    LevelBar& bar() { return *GameScene::levelBar; }
    static std::string textOf(engine::Entity& root, const char* name) {
        engine::Entity* e = root.findChild(name);
        auto* t = e ? dynamic_cast<engine::TextSprite*>(e->sprite()) : nullptr;
        return t ? t->text() : std::string("<none>");
    }
    bool musicOn() { return doc()["isMusicOn"].get<bool>(); }
    bool sfxOn() { return doc()["isSfxOn"].get<bool>(); }
    // The fill's share of the track, 0 to 1.
    double shownFill() {
        auto* fill = bar()._levelProgressBarFillImage;
        return 1 + fill->x / fill->naturalWidth();
    }
};

// The waits add up to a timeline from the level-up: nothing counted at 2.0 s, part of the stars at
// 2.4 s, all of them at 4.5 s with the popup still open, and closed by 8.5 s.
TEST_F(LevelBarTest, ALevelUpAnnouncesTheLevelCountsItsStarsAndClosesByItself) {
    const double before = Resources::stars.get();
    LevelStepper::levelUp();
    game().frames(1);
    ASSERT_EQ(topPopupId(), "level");
    engine::Entity& popup = *topPopup()->entity();
    EXPECT_TRUE(bar().isLevelingUp);
    EXPECT_EQ(textOf(popup, "level_number"), "2");
    // The configured reward is 5.9; the fraction is dropped, both in the text and in the stars
    // paid out below.
    EXPECT_EQ(textOf(popup, "stars_number"), "5");
    // A level without a special reward: the plain info picture and a star, no lock nor reward.
    EXPECT_NE(popup.findChild("star"), nullptr);
    EXPECT_EQ(popup.findChild("lock"), nullptr);
    EXPECT_EQ(popup.findChild("reward"), nullptr);
    // Music and effects are silenced by switching these live document flags off, so the flags read
    // false for as long as the popup is up.
    EXPECT_FALSE(musicOn());
    EXPECT_FALSE(sfxOn());

    game().advanceSeconds(2.0);
    EXPECT_EQ(Resources::stars.get(), before) << "the count starts a second after the popup has opened";
    game().advanceSeconds(0.4);
    const double midway = Resources::stars.get();
    // Strictly between the two totals: the stars have to trickle in, not jump from 0 to 5.
    EXPECT_GT(midway, before);
    EXPECT_LT(midway, before + 5);
    game().advanceSeconds(2.1);
    EXPECT_EQ(Resources::stars.get(), before + 5);
    EXPECT_EQ(topPopupId(), "level") << "it stays until 7.5 s";

    game().advanceSeconds(4.0);
    EXPECT_EQ(topPopupId(), "");
    EXPECT_FALSE(bar().isLevelingUp);
    EXPECT_EQ(bar().levelProgressBarText->text(), "2");
    EXPECT_EQ(Resources::stars.get(), before + 5);
    // The document's own star count has to agree with Resources once the popup is gone.
    EXPECT_EQ(doc()["stars"].get<double>(), before + 5);
    EXPECT_TRUE(musicOn());
    EXPECT_TRUE(sfxOn());
}

// All cases run in one booted game, so the star total keeps growing from case to case and is read
// afresh before each level-up.
TEST_F(LevelBarTest, TheRewardStarsArriveWholeHoweverEarlyThePopupGoes) {
    struct Case {
        const char* name;
        double secondsOpen;
        std::function<void(LevelBarTest&)> close;
    };
    // The times fall in different phases: 2.3 s is just into the count, 1.5 s is after opening but
    // before the count, and 0.5 s is still within the opening. The two early cases close through
    // code, because taps and the back key are ignored until the count starts.
    const std::vector<Case> cases = {
        {"a tap right after the count starts", 2.3, [](LevelBarTest& t) { t.tapOn(*topPopup()->sprite()); }},
        {"the back key right after the count starts", 2.3, [](LevelBarTest& t) { t.game().back(); }},
        {"closed by the game before the count", 1.5, [](LevelBarTest&) { topPopup()->close(); }},
        {"closed at once with no animation", 0.5, [](LevelBarTest&) { topPopup()->close(true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Back to level index 0, so that each case completes the same level and earns the same 5
        // stars.
        doc()["level"] = 0;
        LevelStepper::init();
        const double before = Resources::stars.get();
        LevelStepper::levelUp();
        game().advanceSeconds(c.secondsOpen);
        ASSERT_EQ(topPopupId(), "level");
        c.close(*this);
        game().advanceSeconds(1.0);
        EXPECT_EQ(topPopupId(), "");
        // Whether none or some of the stars had been counted at closing, the remainder is paid in
        // one go: with 1 already added, 4 more follow.
        EXPECT_EQ(Resources::stars.get(), before + 5);
        EXPECT_FALSE(bar().isLevelingUp);
        // Nothing more arrives later.
        game().advanceSeconds(8);
        EXPECT_EQ(Resources::stars.get(), before + 5);
    }
}

TEST_F(LevelBarTest, TapsAndTheBackKeyDoNotCloseThePopupBeforeTheCountStarts) {
    LevelStepper::levelUp();
    // During the opening animation, just after it, and late in the first second after it.
    for (double wait : {0.5, 0.7, 0.6}) {
        SCOPED_TRACE(wait);
        game().advanceSeconds(wait);
        tapOn(*topPopup()->sprite());
        game().back();
        game().frames(1);
        EXPECT_EQ(topPopupId(), "level");
    }
    // The earlier waits come to 1.8 s and a few frames; this one brings the total to about 2.4 s,
    // past the start of the count, so the same tap now works.
    game().advanceSeconds(0.6);
    tapOn(*topPopup()->sprite());
    game().advanceSeconds(0.7);
    EXPECT_EQ(topPopupId(), "");
}

TEST_F(LevelBarTest, LevelUpsInARowShowOneAfterTheOtherEachWithItsOwnRecordAndTheSilenceHoldsUntilTheLast) {
    doc()["isMusicOn"] = true;
    // One switch on and one off shows that the player's own choice comes back afterwards, rather
    // than both being turned on.
    doc()["isSfxOn"] = false;
    const double before = Resources::stars.get();
    LevelStepper::levelUp();
    game().advanceSeconds(0.2);
    LevelStepper::levelUp();
    LevelStepper::levelUp();
    game().frames(1);
    // The other two level-ups wait in the queue; they are not stacked over the first popup.
    ASSERT_EQ(PopupManager::current().size(), 1u);
    EXPECT_EQ(textOf(*topPopup()->entity(), "level_number"), "2");

    // A save while the popups silence the game keeps the player's own switches.
    ASSERT_TRUE(GameContext::save());
    // Saving must not lift the silence either: the live flag stays false while the stored one
    // holds the player's true.
    EXPECT_FALSE(musicOn());
    EXPECT_EQ(boot_->storedDocument()["isMusicOn"], true);
    EXPECT_EQ(boot_->storedDocument()["isSfxOn"], false);

    game().advanceSeconds(8.5);
    ASSERT_EQ(topPopupId(), "level");
    engine::Entity& second = *topPopup()->entity();
    EXPECT_EQ(textOf(second, "level_number"), "3");
    EXPECT_EQ(textOf(second, "stars_number"), "7");
    EXPECT_EQ(textOf(second, "reward_text"), "Quicker cooking!");
    // A level with a reward type shows a lock and the reward picture in place of the star.
    EXPECT_NE(second.findChild("lock"), nullptr);
    EXPECT_NE(second.findChild("reward"), nullptr);
    EXPECT_EQ(second.findChild("star"), nullptr);
    EXPECT_FALSE(musicOn()) << "still silent between the popups";
    EXPECT_TRUE(bar().isLevelingUp);
    game().advanceSeconds(2.5);  // the reward has faded in
    if (const char* dir = std::getenv("PLIMORA_SCREENSHOT_DIR"))
        game().screenshot(std::filesystem::path(dir) / "level-up-reward.png");

    game().advanceSeconds(6.0);
    ASSERT_EQ(topPopupId(), "level");
    EXPECT_EQ(textOf(*topPopup()->entity(), "level_number"), "4");
    // The configured -4 is floored at 0, so the final total is 5 + 7 + 0 more than before.
    EXPECT_EQ(textOf(*topPopup()->entity(), "stars_number"), "0") << "a negative reward gives nothing";
    game().advanceSeconds(8.5);
    EXPECT_EQ(topPopupId(), "");
    EXPECT_EQ(Resources::stars.get(), before + 5 + 7);
    EXPECT_TRUE(musicOn());
    EXPECT_FALSE(sfxOn());
    EXPECT_EQ(bar().levelProgressBarText->text(), "4");
    // Once the last popup has closed no set-aside switches remain, and the save below stores the
    // live flags again.
    EXPECT_FALSE(LevelBar::playerSoundSettings().has_value());
    ASSERT_TRUE(GameContext::save());
    EXPECT_EQ(boot_->storedDocument()["isMusicOn"], true);
}

TEST_F(LevelBarTest, ALevelUpWaitsForAnOpenPopupAndTheBarIgnoresExperienceUntilItsPopupCloses) {
    auto other = engine::Entity::create("other_popup");
    other->emplace<engine::Sprite>();
    other->emplace<Popup>("other");
    PopupManager::instance()->show(std::move(other));
    game().advanceSeconds(0.5);
    LevelStepper::levelUp();
    game().advanceSeconds(0.5);
    EXPECT_EQ(topPopupId(), "other");
    // The flag goes up with the level-up itself, not when its popup gets its turn.
    EXPECT_TRUE(bar().isLevelingUp);

    LevelStepper::set_experience(LevelStepper::experience() + 5);
    const double fillBefore = shownFill();
    bar().updateBar();
    game().advanceSeconds(0.5);
    // Exact equality is meant: not even the start of an animation may show while the level-up is
    // pending.
    EXPECT_EQ(shownFill(), fillBefore);

    topPopup()->close();
    game().advanceSeconds(0.5);
    ASSERT_EQ(topPopupId(), "level");
    game().advanceSeconds(8);
    EXPECT_EQ(topPopupId(), "");
    // The 5 experience ignored earlier show up after closing. experienceNeeded() is compared here
    // as a share from 0 to 1, not as an amount of points.
    EXPECT_NEAR(shownFill(), LevelStepper::experienceNeeded(), 1e-4);
}

TEST_F(LevelBarTest, APressOnTheBarDoesNothingAndTheTopLevelShowsAFullBar) {
    tapOn(bar());
    game().frames(2);
    EXPECT_EQ(topPopupId(), "");
    // A player at the top level comes back to play.
    doc()["level"] = static_cast<int>(LevelStepper::levels().size()) - 1;
    LevelStepper::init();
    ASSERT_TRUE(LevelStepper::isTopLevel());
    boot_->startPlayScene();
    game().advanceSeconds(0.5);
    EXPECT_NEAR(shownFill(), 1.0, 1e-4);
}

TEST_F(LevelBarTest, ExperienceFliesToTheTipOfTheFillAlongTheBarsMiddle) {
    // The bar stands at its bottom-right corner; the tip moves right as the level fills.
    const float left = bar().x - bar().naturalWidth();
    const float middle = bar().y - bar().naturalHeight() / 2;
    float lastX = left;
    // All three values stay below the 10 points the first level needs. Since lastX starts at the
    // bar's left edge, even an empty bar must put the target inside it.
    for (const int experience : {0, 5, 9}) {
        doc()["experience"] = experience;
        const engine::Vec2 target = GuiHooks::installed.experienceTarget();
        EXPECT_GT(target.x, lastX) << experience;
        EXPECT_LT(target.x, bar().x.get()) << experience;
        EXPECT_FLOAT_EQ(target.y, middle) << experience;
        lastX = target.x;
    }
}

}  // namespace
}  // namespace plimora
