/*
 * Runs start-up steps that may answer late, each handing control on through a callback. Loading
 * the links calls done with or without a pack; the sign-in's answer is stored and saved before
 * billing starts, and billing's wait then calls the next done. The billing wait and its signal
 * connection are kept in file-level variables, which reset drops.
 */
#include "game/StartupServices.h"

#include <memory>
#include <string>

#include "additions/CrossPromotionAd.h"
#include "common/inAppPurchases/InAppPurchases.h"
#include "core/Log.h"
#include "engine/Engine.h"
#include "engine/ImageSprite.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/PreloaderLink.h"
#include "game/StoreAppGames.h"
#include "game/TimedWait.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

namespace {

using Json = platform::Json;

std::shared_ptr<TimedWait> billingWait;
core::ScopedConnection billingStarted;

void reportError(const std::string& message) {
    Json params = Json::object();
    params["data"] = "message";
    params["message"] = message;
    GameContext::services.report("error", params);
}

void startBillingThen(std::function<void()> done) {
    // Started before billing itself, so there is a wait to answer even when the signal comes from
    // inside init.
    billingWait = TimedWait::start(engine::Engine::current().timers(), StartupServices::billingTimeout,
                                   "billing's start", [done = std::move(done)](TimedWait::End) {
                                       // Runs for an answer and for a time-out alike. Dropping the
                                       // connection first keeps a late start signal from answering
                                       // a wait that has ended.
                                       billingStarted.dispose();
                                       done();
                                   });
    // Connected before the start: billing without support answers inside init.
    auto wait = billingWait;
    // The handler holds its own share of the wait, so it does not depend on billingWait still
    // pointing to it.
    billingStarted = InAppPurchases::started.connectOnce([wait] { wait->answer(); });
    const Json& products = ConfigValue::member(GameContext::gConfig(), "in_app_purchases");
    if (!products.is_array()) {
        core::Log::error("configuration: \"in_app_purchases\" is " + ConfigValue::describe(products) +
                         ", not a list; no star packs to sell");
    }
    // Billing is started even without a product list, since its start signal is what ends the wait
    // early.
    InAppPurchases::init(products.is_array() ? products : Json::array());
}

}  // namespace

void StartupServices::loadAndDisplayLinks(engine::Entity& splashEntity, std::function<void()> done) {
    const std::string name = "links_" + PreloaderLink::scaleStep + "x";
    // The splash may be gone by the time the pack arrives, so only a handle is carried along. In
    // that case the pack and atlas are still kept and done still runs.
    core::Handle<engine::Entity> splash = splashEntity.handle();
    PreloaderLink::loadPack(name, [splash, name, done = std::move(done)](const engine::AssetPackPtr& pack) {
        if (!pack) {
            reportError("the pack \"" + name + "\" could not be loaded; no links on the splash");
            done();
            return;
        }
        GameContext::linksPack = pack;
        GameContext::linksAtlas = std::make_shared<TexturePackerAssetPack>(pack, "assets{n}.xml");
        if (auto* holder = splash.get()) {
            const float x = static_cast<float>(Consts::WIDTH_CENTER);
            // The offset from the bottom grows with the layout: with a multiplier of 2 and a
            // height of 1920, y is 1920 - 254 = 1666.
            const float y = static_cast<float>(Consts::HEIGHT - 127 * Consts::SIZE_MULTIPLIER);
            if (auto ground = GameContext::linksAtlas->getTexture("splash_appstores_bg", false)) {
                auto entity = engine::Entity::create("splash_appstores_bg");
                entity->emplace<engine::ImageSprite>(ground).centerAnchor().setXY(x, y);
                holder->addChild(std::move(entity));
            } else {
                core::Log::error("preloader: the links pack lacks \"splash_appstores_bg\"");
            }
            // Added after the ground and at the same point, so it lies over it; a missing ground
            // does not keep the link away.
            auto button = GameContext::getLinkBtn("splash");
            if (auto* sprite = button->sprite()) sprite->setXY(x, y);
            holder->addChild(std::move(button));
        }
        done();
    });
}

void StartupServices::onLinksLoadComplete(std::function<void()> done) {
    // Assigning by key would turn a null document into an object and throw on other kinds, hence
    // the check.
    if (GameContext::gameState.is_object()) GameContext::gameState["playerName"] = nullptr;
    CrossPromotionAd::requestAd();
    // The lambda is mutable so that done can be moved onward, which makes it good for one answer
    // only.
    StoreAppGames::signInThen([done = std::move(done)](bool signedIn) mutable {
        onSignedIn(signedIn);
        startBillingThen(std::move(done));
    });
}

void StartupServices::onSignedIn(bool signedIn) {
    // A sign-in without an id takes the same branch as a refused one, so the code below has two
    // cases, not three.
    const auto id = signedIn ? StoreAppGames::getPlayerId() : std::nullopt;
    const bool known = GameContext::gameState.is_object();
    if (id) {
        const auto name = StoreAppGames::getPlayerName();
        GameContext::services.setEventParam("player_id", *id);
        // A player without a name is sent as an empty string, while signed out is sent as null, so
        // events can tell the two apart.
        GameContext::services.setEventParam("player_name", name ? Json(*name) : Json(""));
        if (known) GameContext::gameState["playerId"] = *id;
        GameContext::checkIfThisIsPerkPlayer();
        Consts::PLAYER_ID = *id;
    } else {
        if (signedIn)
            core::Log::error("store game services: signed in without a player id; taken as signed out");
        if (known) GameContext::gameState["playerId"] = nullptr;
        GameContext::services.setEventParam("player_id", nullptr);
        GameContext::services.setEventParam("player_name", nullptr);
    }
    (void)GameContext::save();
}

void StartupServices::showCrossPromotionThen(std::function<void()> next) {
    CrossPromotionAd::showAdAndWait(std::move(next));
}

void StartupServices::reset() {
    // The connection goes before the wait, so no start signal can reach a wait from the earlier
    // run. The time-out also returns to the platform's default, undoing a value set from outside.
    billingStarted.dispose();
    billingWait.reset();
    billingTimeout = platform::WaitTimeouts{}.billing;
}

}  // namespace plimora
