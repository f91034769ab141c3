// The booted play scene with billing on the simulated store: the game's own star packs, a signed-in
// player, and time that moves the frames and the phone's answers together. A "kill" drops everything in
// memory, the store's unflushed changes included, and boots again on the same data.
#pragma once

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "common/Popup.h"
#include "common/PopupManager.h"
#include "common/inAppPurchases/InAppPurchases.h"
#include "game/ConfigValue.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/PurchaseCredits.h"
#include "game/Resources.h"
#include "game/StoreAppGames.h"
#include "game/TopBar.h"
#include "platform/SimulatedBilling.h"
#include "support/ServicesAndTimers.h"
#include "support/TempDir.h"
#include "support/game/GameBootTest.h"

namespace plimora {

class StarPacksTest : public support::GameBootTest {
  protected:
    using Json = platform::Json;

    static platform::Settings phoneSettings(const std::filesystem::path& dir) {
        auto settings = platform::Settings::defaults();
        settings.dataDir = dir;
        settings.ids.billingPublicKey = platform::SimulatedBilling::builtInPublicKey();
        return settings;
    }

    void SetUp() override {
        GameBootTest::SetUp();
        prepareDocument();
        connectBilling();
    }
    void TearDown() override {
        InAppPurchases::reset();
        StoreAppGames::reset();
        GameBootTest::TearDown();
    }

    void prepareDocument() {
        doc()["gotFirstEgg"] = true;
        doc()["lastCoinsAddedAt"] = game().wallClock().seconds();
    }
    // Billing starts as the start-up starts it, before play.
    void connectBilling() {
        StoreAppGames::useServices(phone.run.services().gameServices(), phone.timers,
                                   std::chrono::seconds(5));
        StoreAppGames::init();
        InAppPurchases::useServices({&billing(),
                                     phone.run.settings().ids.billingPublicKey,
                                     {StoreAppGames::isSignedIn, StoreAppGames::signInThen},
                                     {},
                                     &phone.run.store("billing-credits"),
                                     PurchaseCredits::contains});
        StoreAppGames::signIn();
        InAppPurchases::init(ConfigValue::member(GameContext::gConfig(), "in_app_purchases"));
        advance(1);
    }
    void play() {
        boot_->startPlayScene();
        advance(0.5);
        game().setDesignMapping(1);
    }
    // The process dies: nothing is saved on the way out, and the phone forgets what it did not flush.
    void killAndRestart() {
        InAppPurchases::reset();
        StoreAppGames::reset();
        phone.run.restart();
        boot_->crashAndRestart();
        connectBilling();
    }

    // Frames of the game with the phone's answers between them.
    void advance(double seconds) {
        const auto frames = std::lround(seconds * 60);
        for (long i = 0; i < frames; ++i) {
            phone.advance(std::chrono::milliseconds(16), std::chrono::milliseconds(16));
            game().frames(1);
        }
    }

    static std::vector<std::string> openIds() {
        std::vector<std::string> ids;
        for (Popup* p : PopupManager::current()) ids.push_back(p->id);
        return ids;
    }
    engine::Vec2 centreOf(std::string_view name) {
        const engine::Sprite& sprite = *game().require(name).sprite();
        return sprite.localToView({sprite.naturalWidth() / 2, sprite.naturalHeight() / 2});
    }
    void openNoMoney() {
        ASSERT_NE(GameScene::topBar, nullptr);
        GameScene::topBar->showNoMoneyPopup();
        advance(0.5);
    }
    // The buy button of the pack's tile in the topmost popup that has one (the store beneath the
    // not-enough-stars popup has a row too).
    void tapBuy(const std::string& productId) {
        engine::Entity* button = nullptr;
        const std::vector<Popup*> open = PopupManager::current();
        for (auto it = open.rbegin(); it != open.rend() && !button; ++it)
            button = (*it)->entity()->findChild("purchase_buy_" + productId);
        ASSERT_NE(button, nullptr) << productId;
        const engine::Sprite& sprite = *button->sprite();
        game().tap(sprite.localToView({sprite.naturalWidth() / 2, sprite.naturalHeight() / 2}));
        advance(0.1);
    }
    [[nodiscard]] double stars() const { return Resources::stars.get(); }
    [[nodiscard]] double storedStars() const {
        return ConfigValue::toNumber(ConfigValue::member(boot_->storedDocument(), "stars")).value_or(-1);
    }
    [[nodiscard]] double storedPurchasedCount() const {
        return ConfigValue::toNumber(ConfigValue::member(boot_->storedDocument(), "purchasedCount"))
            .value_or(0);
    }
    platform::SimulatedBilling& billing() { return phone.run.services().billing(); }

    support::TempDir phoneDir{"plimora-phone"};
    support::ServicesAndTimers phone{phoneSettings(phoneDir.path())};
};

}  // namespace plimora
