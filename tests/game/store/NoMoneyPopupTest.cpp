// The not-enough-stars popup as the stores open it through the top bar: its star texts over the picture,
// its close button, the back key and the overlay, and the store beneath it left as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/Popup.h"
#include "common/PopupManager.h"
#include "engine/Entity.h"
#include "engine/FillSprite.h"
#include "engine/TextSprite.h"
#include "game/GameScene.h"
#include "game/TopBar.h"
#include "game/store/NoMoneyPopup.h"
#include "support/game/GameBootTest.h"

namespace plimora {
namespace {

// Opens the popup above a plain "store" popup and compares the ids of the open popups before and
// after it closes. SetUp fills the document and starts the play scene, then openOverStore stacks
// the two popups and runs frames until both are listed. Texts and positions are read by name from
// the live entities, so they must be read while the popup is still open. After a close, "store"
// has to be the one id left.
class NoMoneyPopupTest : public support::GameBootTest {
  protected:
    void SetUp() override {
        GameBootTest::SetUp();
        // Both fields are set before startPlayScene, so the scene starts from them. The time is
        // the game's own clock, which leaves no gap since the last coins.
        doc()["gotFirstEgg"] = true;
        doc()["lastCoinsAddedAt"] = game().wallClock().seconds();
        boot_->startPlayScene();
        game().frames(2);
        game().setDesignMapping(1);
    }

    static std::vector<std::string> openIds() {
        std::vector<std::string> ids;
        // Ids run from the bottom popup to the top one, so comparing the list checks the stacking
        // too.
        for (Popup* p : PopupManager::current()) ids.push_back(p->id);
        return ids;
    }
    static void showStore() {
        auto entity = engine::Entity::create("popup_store");
        entity->emplace<engine::FillSprite>(engine::Color{40, 40, 40, 255}, 200.f, 200.f);
        entity->emplace<Popup>("store");
        PopupManager::instance()->show(std::move(entity));
    }
    void openOverStore() {
        showStore();
        game().advanceSeconds(0.5);
        // A failed ASSERT returns from this helper only; the calling test still runs on.
        ASSERT_NE(GameScene::topBar, nullptr);
        GameScene::topBar->showNoMoneyPopup();
        game().advanceSeconds(1);
        ASSERT_EQ(openIds(), (std::vector<std::string>{"store", "no-money"}));
    }
    std::string text(std::string_view name) {
        // A sprite of another kind casts to null and yields a marker text, so the comparison fails
        // readably without a null access.
        auto* sprite = dynamic_cast<engine::TextSprite*>(game().require(name).sprite());
        return sprite ? sprite->text() : std::string("<no text>");
    }
    engine::Vec2 centreOf(std::string_view name) {
        const engine::Sprite& sprite = *game().require(name).sprite();
        // Mapped to view coordinates, centres of sprites with different parents can be compared
        // and pressed.
        return sprite.localToView({sprite.naturalWidth() / 2, sprite.naturalHeight() / 2});
    }
};

TEST_F(NoMoneyPopupTest, SpeaksOfStarsOverTheStoreAndItsCloseButtonLeavesTheStoreOpen) {
    openOverStore();
    EXPECT_NE(dynamic_cast<NoMoneyPopup*>(PopupManager::current().back()->sprite()), nullptr);
    EXPECT_EQ(text("no_money_title"), "OOPS!");
    EXPECT_EQ(text("no_money_title_shadow"), "OOPS!");
    EXPECT_EQ(text("no_money_description"),
              "You don't have enough stars\n\t\tto buy this item. For more stars,");
    EXPECT_EQ(text("no_money_purchase"), "PURCHASE A STARS-PACK:");
    // The title's shadow stands to the left of the title, and the texts run down the picture in order.
    EXPECT_LT(centreOf("no_money_title_shadow").x, centreOf("no_money_title").x);
    EXPECT_LT(centreOf("no_money_title").y, centreOf("no_money_description").y);
    EXPECT_LT(centreOf("no_money_description").y, centreOf("no_money_purchase").y);
    if (const char* dir = std::getenv("PLIMORA_SCREENSHOT_DIR"))
        game().screenshot(std::filesystem::path(dir) / "no_money_popup.png");

    game().press(centreOf("no_money_close"));
    // The close needs frames to run before the popup leaves the list and its entities are gone.
    game().advanceSeconds(1);
    EXPECT_EQ(openIds(), std::vector<std::string>{"store"});
    EXPECT_EQ(game().find("no_money_title"), nullptr) << "a closed popup is disposed";
}

TEST_F(NoMoneyPopupTest, TheBackKeyAndTheOverlayCloseItSinceItIsNoDialog) {
    for (const bool byBackKey : {true, false}) {
        SCOPED_TRACE(byBackKey ? "back key" : "overlay");
        openOverStore();
        if (byBackKey) {
            game().back();
        } else {
            PopupManager::instance()->clickOverlay();
        }
        game().advanceSeconds(1);
        EXPECT_EQ(openIds(), std::vector<std::string>{"store"});
        // The store is still open here. Left in place, the second pass would list "store" twice
        // and fail the check in openOverStore.
        PopupManager::instance()->clear(true);
        game().frames(2);
    }
}

}  // namespace
}  // namespace plimora
