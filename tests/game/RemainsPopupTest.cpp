// The time-remaining popup of a recharging super creature: its countdown reads whole seconds and whole
// hours, it turns to "READY!" in place, and its button hands over to the super-creature store.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/Popup.h"
#include "common/PopupManager.h"
#include "engine/Entity.h"
#include "engine/ImageSprite.h"
#include "engine/TextSprite.h"
#include "game/GameContext.h"
#include "game/RemainsPopup.h"
#include "game/gui/SuperCreaturesFixture.h"
#include "game/superCreatureStore/SuperCreatureStore.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {
namespace {

// Used for the configuration entry, the stored record and the indicator alike, so that all three
// concern one creature.
const std::string kShorter = "shorter_eggs_time";

// Rounding comes before the split into a clock: 0.49 becomes 0 and reads as ready, 0.5 becomes one
// second and 1.5 two. Hours do not wrap at a day, so 90000 s reads 25:00:00. Negative and
// not-a-number waits read as ready.
TEST(RemainsPopupCountdownTest, ReadsWholeSecondsHalvesUpAndWholeHours) {
    const std::pair<double, const char*> cases[] = {
        {0, "READY!"},      {0.49, "READY!"},         {0.5, "00:00:01"},   {1.5, "00:00:02"},
        {3605, "01:00:05"}, {86400, "24:00:00"},      {90000, "25:00:00"}, {90000.4, "25:00:00"},
        {-3, "READY!"},     {std::nan(""), "READY!"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(RemainsPopup::countdownText(seconds), text) << seconds;
}

class RemainsPopupTest : public SuperCreaturesFixture {
  protected:
    // A recharging creature whose cooldown lasts more than a day, its popup opened by a press.
    RemainsPopup& openPopupOfADayLongRecharge() {
        // The entry is taken by position, so its id is checked first; a reordered configuration
        // stops the test instead of changing another creature's cooldown.
        platform::Json& entry = GameContext::gSuperCreaturesConfig()[1];
        if (entry["id"] != kShorter) throw std::runtime_error("the configuration's order changed");
        // 90000 s are 25 hours, past the point where a clock of one day would start over. It is
        // set before play starts, together with an empty fill, so that nearly the whole cooldown
        // is still to come.
        entry["levels"][0]["cooldown"] = 90000;
        setRecord(kShorter, {.status = "cooking", .fill = 0});
        startPlay();
        tapOn(indicator(kShorter));
        game().advanceSeconds(0.4);
        // Throws rather than asserts, because a function that returns a reference cannot use the
        // fatal assertions, which return nothing.
        Popup* popup = topPopup();
        if (!popup || popup->id != RemainsPopup::POPUP_ID)
            throw std::runtime_error("no time-remaining popup");
        return *popup->entity()->get<RemainsPopup>();
    }
    // Takes the digits before the first colon: "24:59:58" gives 24.
    static int hoursOf(const std::string& clock) { return std::stoi(clock.substr(0, clock.find(':'))); }
};

// Keeps one popup open through the countdown and into the ready state, reading the same text and
// picture objects throughout.
TEST_F(RemainsPopupTest, ItCountsDownTheWholeWaitOfARechargeAndTurnsReadyInPlace) {
    RemainsPopup& shown = openPopupOfADayLongRecharge();
    SuperCreature& sc = creature(kShorter);
    ASSERT_NE(shown.textSprite, nullptr);
    const std::string first = shown.textSprite->text();
    // The few moments since the start have taken the 25 hours to 24 and some minutes, so 24 is the
    // least to expect; a clock wrapped at a day would show 0 or 1.
    EXPECT_GE(hoursOf(first), 24) << first << ": a wait past a day must not read as an hour";
    // The text has to agree with the creature's own remaining time, so a popup keeping a separate
    // count would drift from it and fail.
    EXPECT_EQ(first, RemainsPopup::countdownText(sc.cookingSecondsLeft()));
    const std::string stem = sc.indicator_image();
    auto* picture = game().require("remains_indicator").get<engine::ImageSprite>();
    EXPECT_EQ(picture->texture(), GameContext::atlas->getTexture(stem + "_on", false));
    screenshot("time_remaining_popup.png");

    game().advanceSeconds(2);
    EXPECT_NE(shown.textSprite->text(), first);
    EXPECT_EQ(shown.textSprite->text(), RemainsPopup::countdownText(sc.cookingSecondsLeft()));
    // Centred on its place whatever its width.
    EXPECT_FLOAT_EQ(shown.textSprite->anchorX, shown.textSprite->naturalWidth() / 2);

    // Ends the recharge behind the popup's back. Two frames later the text has changed while the
    // popup and its picture are the same ones.
    SuperCreature::fillAll();
    game().frames(2);
    EXPECT_EQ(shown.textSprite->text(), "READY!");
    EXPECT_EQ(topPopupId(), RemainsPopup::POPUP_ID) << "it stays open until the player closes it";
    EXPECT_EQ(picture->texture(), GameContext::atlas->getTexture(stem + "_on", false));

    game().back();
    game().advanceSeconds(0.5);
    EXPECT_EQ(topPopupId(), "");
    // The entity has to be gone too, not just taken off the stack.
    EXPECT_EQ(game().find("remains_popup"), nullptr);
}

// The store takes the popup's place rather than opening over it, hence the single popup on the
// stack and the missing entity.
TEST_F(RemainsPopupTest, TheStoreButtonOpensTheStoreAtItsTopInItsPlace) {
    RemainsPopup& shown = openPopupOfADayLongRecharge();
    tapOn(*shown.btnStore);
    game().advanceSeconds(0.8);
    ASSERT_EQ(topPopupId(), "superCreatureStore");
    EXPECT_EQ(PopupManager::current().size(), 1u);
    EXPECT_EQ(game().find("remains_popup"), nullptr);
    const auto* store = topPopup()->entity()->get<SuperCreatureStore>();
    ASSERT_NE(store, nullptr);
    // An empty store would also stand at position 0, so the items are checked before the scroll
    // position.
    ASSERT_FALSE(store->items.empty());
    EXPECT_EQ(store->scrollPosition(), 0.0f) << "the store opens at its top, not at the creature";
}

}  // namespace
}  // namespace plimora
