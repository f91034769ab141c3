// Star packs bought through the simulated store on the booted play scene: the claim popup after the
// waiting popups close, the stars credited and saved once per purchase (also across a kill, with two
// controllers and with a consume that fails), and nothing for a failed or an unverified purchase.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/Button.h"
#include "engine/Entity.h"
#include "engine/FillSprite.h"
#include "engine/TextSprite.h"
#include "game/store/CreaturesStore.h"
#include "game/store/CreaturesStoreItem.h"
#include "game/store/Purchases.h"
#include "game/store/PurchasesController.h"
#include "game/store/StarPacksFixture.h"
#include "platform/PurchaseSignature.h"

namespace plimora {
namespace {

using namespace std::chrono_literals;
using Ids = std::vector<std::string>;

// Drives whole purchases from the buy tap to the saved document and checks three places against
// each other: the stars in memory, the stored document and the store's list of owned packs. Each
// test boots through play, buys with tapBuy and lets advance move game frames and phone answers
// together. The order of popup ids shows whether the spinner or the claim is up. Restart tests
// then play again on the same data, where a pack must be credited if it was missed and left alone
// if it was already saved.
class PurchasesControllerTest : public StarPacksTest {
  protected:
    static void showStore() {
        auto entity = engine::Entity::create("popup_store");
        entity->emplace<engine::FillSprite>(engine::Color{40, 40, 40, 255}, 200.f, 200.f);
        entity->emplace<Popup>("store");
        PopupManager::instance()->show(std::move(entity));
    }
    // The store's "owned" list after its answers came.
    std::size_t ownedPacks() { return billing().owned().size(); }
    // Half a second is 30 frames, enough for the claim popup to leave the list before the caller
    // reads it.
    void tapOk() {
        game().tap(centreOf("purchase_claimed_ok"));
        advance(0.5);
    }
    // Collects the texts of the direct children only, skipping other sprites. With no claim popup
    // open the list is empty, so a search in it fails as an ordinary expectation.
    std::vector<std::string> claimTexts() {
        std::vector<std::string> texts;
        engine::Entity* content = game().find("purchase_claimed_text");
        if (!content) return texts;
        for (engine::Entity* child : content->children())
            if (auto* text = dynamic_cast<engine::TextSprite*>(child->sprite()))
                texts.push_back(text->text());
        return texts;
    }
};

TEST_F(PurchasesControllerTest, APackBoughtFromTheNotEnoughStarsPopupIsCreditedOnceAndClaimed) {
    play();
    // Read after play, so the differences below hold only what the purchase added.
    const double before = stars();
    showStore();
    advance(0.5);
    openNoMoney();
    tapBuy("stars_pack_2");
    EXPECT_EQ(openIds(), (Ids{"store", "no-money", "wait"}));

    // 90 frames pass, with 16 ms of phone time each, so the store has 1.44 s to answer. The
    // spinner and the not-enough-stars popup must both be gone before the claim shows.
    advance(1.5);
    EXPECT_EQ(openIds(), (Ids{"store", "purchase claimed popup"}));
    EXPECT_DOUBLE_EQ(stars(), before + 550);
    // Saved at once, not at the next periodic save.
    EXPECT_DOUBLE_EQ(storedStars(), before + 550);
    // A missing count reads as 0, so 1 proves that the purchase itself was written.
    EXPECT_EQ(storedPurchasedCount(), 1);
    const auto texts = claimTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "550"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        "Use Stars to get Vedoro,\nget and upgrade Super Vedoro,\nand much more!"),
              texts.end());
    if (const char* dir = std::getenv("PLIMORA_SCREENSHOT_DIR"))
        game().screenshot(std::filesystem::path(dir) / "purchase_claimed_popup.png");

    tapOk();
    EXPECT_EQ(openIds(), Ids{"store"});
    // Another second of answers must empty the owned list without adding the 550 a second time.
    advance(1);
    EXPECT_EQ(ownedPacks(), 0u) << "the pack is consumed";
    EXPECT_DOUBLE_EQ(stars(), before + 550);
    EXPECT_EQ(storedPurchasedCount(), 1);
}

TEST_F(PurchasesControllerTest, APackBoughtFromTheStoresRowIsClaimedOverTheStore) {
    play();
    auto store = engine::Entity::create("popup_store");
    store->emplace<engine::FillSprite>(engine::Color{40, 40, 40, 255}, 400.f, 300.f);
    store->emplace<Popup>("store");
    auto row = engine::Entity::create("store_purchases");
    row->emplace<Purchases>();
    // The row hangs below the popup's entity because tapBuy searches each open popup's children
    // for the buy button.
    store->addChild(std::move(row));
    PopupManager::instance()->show(std::move(store));
    advance(0.5);
    tapBuy("stars_pack_1");
    EXPECT_EQ(openIds(), (Ids{"store", "wait"}));
    advance(0.8);
    EXPECT_EQ(openIds(), (Ids{"store", "purchase claimed popup"}));
    EXPECT_EQ(storedPurchasedCount(), 1);
    tapOk();
    EXPECT_EQ(openIds(), Ids{"store"});
}

TEST_F(PurchasesControllerTest, AStarShortStoreBuyOpensTheNotEnoughStarsPopupWhosePackIsClaimedOverTheStore) {
    // The later totals are absolute: 100 after the first pack, then 100 + 550 = 650. They rely on
    // this zero, which is checked again after play.
    doc()["stars"] = 0;
    doc()["maxCreatureLevelReached"] = 6;
    // The level is set in the document and in the running context, so both agree when the scene
    // starts.
    GameContext::maxCreatureLevelReached.set(6);
    play();
    ASSERT_DOUBLE_EQ(stars(), 0);
    CreaturesStore* store = GameScene::creaturesStore();
    ASSERT_NE(store, nullptr);
    game().tap(centreOf("store_button"));
    advance(0.5);
    ASSERT_EQ(openIds(), Ids{"store"});
    if (const char* dir = std::getenv("PLIMORA_SCREENSHOT_DIR"))
        game().screenshot(std::filesystem::path(dir) / "store_with_star_packs.png");
    ASSERT_FALSE(store->items.empty());
    ASSERT_TRUE(store->isPurchaseExist);
    ASSERT_NE(store->purchaseItems, nullptr);
    ASSERT_NE(game().find("purchase_buy_stars_pack_2"), nullptr);
    CreaturesStoreItem& item = *store->items.front();
    // A tap lands by position, so the item must be scrolled into the clipped area first. An item
    // at 900 in a clip 600 high asks for 900 - 200 = 700, which puts it a third of the way down.
    store->scrollTo(item.y.get() - store->clipHeight() / 3);
    advance(0.1);
    const engine::Sprite& buy = *item.buyWithStarsClickable;
    game().tap(buy.localToView({buy.naturalWidth() / 2, buy.naturalHeight() / 2}));
    advance(0.5);
    ASSERT_EQ(openIds(), (Ids{"store", "no-money"}));

    // Both open popups have this button; the search starts at the top, so the popup's own row is
    // pressed.
    tapBuy("stars_pack_1");
    advance(0.8);
    EXPECT_EQ(openIds(), (Ids{"store", "purchase claimed popup"}));
    EXPECT_DOUBLE_EQ(stars(), 100);
    tapOk();
    EXPECT_EQ(openIds(), Ids{"store"}) << "the store stays open as it was";

    // The store's own row buys too, and its claim opens over the store.
    tapBuy("stars_pack_2");
    EXPECT_EQ(openIds(), (Ids{"store", "wait"}));
    advance(0.8);
    EXPECT_EQ(openIds(), (Ids{"store", "purchase claimed popup"}));
    EXPECT_DOUBLE_EQ(stars(), 650);
    // One purchase came from each row, and both are counted in the same document.
    EXPECT_EQ(storedPurchasedCount(), 2);
}

TEST_F(PurchasesControllerTest, AFailedOrUnverifiedPurchaseClosesTheSpinnerAndCreditsNothing) {
    // The game checks signatures with the simulated store's built-in public key, so a purchase
    // signed with this fresh private key cannot verify even though its outcome is Ok.
    const auto otherStore = platform::PurchaseSignature::generate();
    ASSERT_TRUE(otherStore);
    const struct {
        const char* what;
        platform::PurchaseOutcome outcome;
        std::string signingKey;
    } cases[] = {
        {"declined", platform::PurchaseOutcome::Fail, ""},
        {"cancelled", platform::PurchaseOutcome::Cancel, ""},
        {"signed by another key", platform::PurchaseOutcome::Ok, otherStore->privateKeyPem},
    };
    play();
    // The unverified case comes last, so the restart below meets the purchase it left behind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        billing().behaviour().purchase = c.outcome;
        billing().behaviour().signingKeyPem = c.signingKey;
        const double before = stars();
        openNoMoney();
        tapBuy("stars_pack_1");
        advance(0.8);
        EXPECT_EQ(openIds(), Ids{"no-money"});
        EXPECT_DOUBLE_EQ(stars(), before);
        EXPECT_EQ(storedPurchasedCount(), 0);
        // A failure leaves the not-enough-stars popup open; it is removed so that the next pass
        // starts with an empty list.
        PopupManager::instance()->clear(true);
        advance(0.1);
    }
    // The unverified purchase stays the store's: a new start does not credit it either.
    killAndRestart();
    play();
    EXPECT_EQ(openIds(), Ids{});
    EXPECT_EQ(storedPurchasedCount(), 0);
}

TEST_F(PurchasesControllerTest, APackWhoseConsumeFailedIsNotCreditedAgainAfterAKill) {
    play();
    // Set before the purchase, so the credit goes through while the consume that follows it fails.
    billing().behaviour().consume.answer = platform::Answer::Fail;
    openNoMoney();
    tapBuy("stars_pack_3");
    advance(0.8);
    const double credited = stars();
    ASSERT_EQ(storedPurchasedCount(), 1);
    ASSERT_EQ(ownedPacks(), 1u) << "the consume failed, so the store still lists the pack";

    killAndRestart();
    // Switched back before play, so the pack still owned can be consumed in the new run.
    billing().behaviour().consume.answer = platform::Answer::Ok;
    play();
    EXPECT_EQ(openIds(), Ids{}) << "no claim popup for a pack already credited";
    // The saved credit has to be recognised although the store still lists the pack; otherwise the
    // stars would rise a second time.
    EXPECT_DOUBLE_EQ(stars(), credited);
    EXPECT_EQ(storedPurchasedCount(), 1);
    EXPECT_EQ(ownedPacks(), 0u) << "the new run consumes it again";
}

TEST_F(PurchasesControllerTest, APackWhoseSaveFailedIsCreditedOnceAtTheNextStart) {
    play();
    const double before = stars();
    openNoMoney();
    // The game's data directory cannot be written (a full disk, say) while the purchase goes through.
    const std::filesystem::path data = game().dataDir();
    const std::filesystem::path aside = data.string() + ".aside";
    // The directory moves aside and a plain file takes its name, so saves of the game document
    // fail. Billing's ledger belongs to the phone, which has its own directory.
    std::filesystem::rename(data, aside);
    { std::ofstream(data) << "in the way"; }
    tapBuy("stars_pack_2");
    advance(1.5);
    EXPECT_DOUBLE_EQ(stars(), before + 550) << "credited in this run";
    // Once consumed, the pack is no longer in the owned list, so the next start can learn of it
    // from the ledger alone.
    ASSERT_EQ(ownedPacks(), 0u) << "and consumed by the store";
    // The file has to go first, as a directory cannot be renamed onto it.
    std::filesystem::remove(data);
    std::filesystem::rename(aside, data);

    // Killed before any save went out: the next start credits it from billing's ledger.
    killAndRestart();
    play();
    advance(1);
    EXPECT_EQ(openIds(), Ids{"purchase claimed popup"});
    // The credit held in memory died with the run, so the total is before + 550 and not before +
    // 1100.
    EXPECT_DOUBLE_EQ(stars(), before + 550);
    EXPECT_DOUBLE_EQ(storedStars(), before + 550);
    EXPECT_EQ(storedPurchasedCount(), 1);

    // Once: the start after that finds the credit saved.
    killAndRestart();
    play();
    advance(1);
    EXPECT_EQ(openIds(), Ids{});
    EXPECT_DOUBLE_EQ(stars(), before + 550);
    EXPECT_EQ(storedPurchasedCount(), 1);
}

TEST_F(PurchasesControllerTest, APurchaseTheGameNeverHeardIsClaimedOnceAtTheNextStart) {
    play();
    openNoMoney();
    tapBuy("stars_pack_2");
    // The game dies while the store completes the purchase on its own.
    InAppPurchases::reset();
    // Only the phone's time moves; no game frame runs, and billing's game side was already reset.
    phone.advance(1s);
    ASSERT_EQ(ownedPacks(), 1u);
    // Only the game restarts. killAndRestart would restart the phone as well and drop store
    // changes not yet flushed, perhaps the purchase itself.
    boot_->crashAndRestart();
    connectBilling();
    // Read before play, because the unclaimed pack is credited once the scene is running.
    const double before = stars();

    play();
    // A second controller made later checks again: the pack is claimed already.
    auto second = std::make_shared<PurchasesController>();
    second->checkUnclaimedPurchases();
    advance(1);
    EXPECT_EQ(openIds(), Ids{"purchase claimed popup"});
    EXPECT_DOUBLE_EQ(stars(), before + 550);
    EXPECT_EQ(storedPurchasedCount(), 1);
    EXPECT_EQ(ownedPacks(), 0u);

    // And across one more start nothing comes back.
    killAndRestart();
    play();
    EXPECT_EQ(openIds(), Ids{});
    EXPECT_EQ(storedPurchasedCount(), 1);
}

TEST_F(PurchasesControllerTest, WithTwoControllersAPurchaseIsCreditedOnce) {
    play();
    auto second = std::make_shared<PurchasesController>();
    ASSERT_NE(GameScene::purchasesController, nullptr);
    // The controller made last takes over the listening, so one purchase reaches one of them.
    EXPECT_FALSE(GameScene::purchasesController->isListening());
    EXPECT_TRUE(second->isListening());
    const double before = stars();
    openNoMoney();
    tapBuy("stars_pack_1");
    advance(0.8);
    EXPECT_DOUBLE_EQ(stars(), before + 100);
    EXPECT_EQ(storedPurchasedCount(), 1);
    EXPECT_EQ(openIds(), Ids{"purchase claimed popup"});
}

TEST_F(PurchasesControllerTest, TwoPacksOwnedAtStartAreBothClaimedAndConsumed) {
    play();
    billing().behaviour().purchaseDelay = 200ms;
    // Reset first, so that nothing on the game's side hears the two purchases made directly on the
    // store.
    InAppPurchases::reset();
    // The store completes two purchases the game never heard.
    billing().purchase("stars_pack_1");
    billing().purchase("stars_pack_4");
    phone.advance(1s);
    ASSERT_EQ(ownedPacks(), 2u);
    boot_->crashAndRestart();
    connectBilling();
    const double before = stars();

    play();
    advance(1);
    EXPECT_EQ(openIds(), (Ids{"purchase claimed popup", "purchase claimed popup"}));
    // The packs give 100 and 2500, so a skipped or doubled claim changes the sum of 2600.
    EXPECT_DOUBLE_EQ(stars(), before + 100 + 2500);
    EXPECT_EQ(storedPurchasedCount(), 2);
    EXPECT_EQ(ownedPacks(), 0u);
}

}  // namespace
}  // namespace plimora
