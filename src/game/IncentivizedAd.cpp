#include "game/IncentivizedAd.h"

#include <exception>
#include <set>

#include "common/Button.h"
#include "common/Popup.h"
#include "common/PopupAnimation.h"
#include "common/PopupManager.h"
#include "core/Log.h"
#include "engine/Disposer.h"
#include "engine/Engine.h"
#include "engine/ImageSprite.h"
#include "game/ConfigValue.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/PopUpComposer.h"
#include "liveops/RaveloHeyzap.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

namespace {

using Json = platform::Json;

// How far a pending claim got. A claim whose video never appeared pays nothing; one whose video was on
// screen (or a claim stored before the status existed) pays as a full view when it is resumed.
constexpr const char* kStarted = "started";
constexpr const char* kPlaying = "playing";
constexpr const char* kWatched = "watched";

// One video at a time: a second offer's show while one runs would be paid by the first one's outcome too.
const IncentivizedAd* videoOn = nullptr;
// Places whose claim an offer of this run is paying; another offer of the place leaves it alone.
std::set<std::string> claimsInHand;

Json& pendingClaims() {
    Json& doc = GameContext::gameState;
    if (!doc.is_object()) doc = Json::object();
    Json& claims = doc[IncentivizedAd::kPendingClaimsKey];
    if (!claims.is_object()) {
        if (!claims.is_null())
            core::Log::error("IncentivizedAd: the stored " + IncentivizedAd::kPendingClaimsKey + " " +
                             ConfigValue::describe(claims) + " is no set of claims; none is pending");
        claims = Json::object();
    }
    return claims;
}

bool claimPays(const Json& claim) {
    const Json& status = ConfigValue::member(claim, "status");
    return !(status.is_string() && status.get<std::string>() == kStarted);
}

bool isWatched(const Json& claim) {
    const Json& status = ConfigValue::member(claim, "status");
    return status.is_string() && status.get<std::string>() == kWatched;
}

void save() { (void)GameContext::save(); }

void allowInterstitials() {
    GameScene::isPreventMidroll = false;
    GameScene::midrollDT = 0;
}

engine::TexturePtr atlasTexture(const std::string& name) {
    return GameContext::atlas ? GameContext::atlas->getTexture(name, false) : nullptr;
}

void later(int ms, std::function<void()> f) {
    engine::Engine::current().timers().delayedCall(core::Milliseconds(ms), std::move(f));
}

}  // namespace

IncentivizedAd::IncentivizedAd(Key /*key*/, std::string place, std::string claimBtnName, DoneCallback done,
                               std::function<void()> crashed, Json extra, Json extraEvents)
    : _place(std::move(place)),
      _claimBtnName(std::move(claimBtnName)),
      onIncentivizedVideoDoneCallback(std::move(done)),
      onIncentivizedShowCrashed(std::move(crashed)),
      extraData(std::move(extra)),
      extraEventsParams(std::move(extraEvents)) {}

std::shared_ptr<IncentivizedAd> IncentivizedAd::create(std::string place, std::string claimBtnName,
                                                       DoneCallback done, std::function<void()> crashed,
                                                       Json extra, Json extraEvents,
                                                       std::function<void()> lostFound) {
    auto ad =
        std::make_shared<IncentivizedAd>(Key{}, std::move(place), std::move(claimBtnName), std::move(done),
                                         std::move(crashed), std::move(extra), std::move(extraEvents));
    ad->lostFound_ = std::move(lostFound);
    ad->resumePendingClaim();
    return ad;
}

IncentivizedAd::~IncentivizedAd() {
    if (videoOn == this) videoOn = nullptr;
    if (claimInHand_) claimsInHand.erase(_place);
}

void IncentivizedAd::reset() {
    videoOn = nullptr;
    claimsInHand.clear();
}

// ---- questions

bool IncentivizedAd::isAvailable(const std::string& place) {
    if (RaveloHeyzap::isIncentivizedAdAvailable()) return true;
    reportIncentivizedVideoAdNotAvailable(place, "RaveloHeyzap.isIncentivizedAdAvailable returned false");
    RaveloHeyzap::fetchIncentivizedAd();
    return false;
}

void IncentivizedAd::reportIncentivizedVideoAdNotAvailable(const std::string& place,
                                                           const std::string& reason) {
    GameContext::services.report("incentivized_video_ad_not_available",
                                 Json{{"place", place}, {"reason", reason}});
}

int IncentivizedAd::getCrashedWorld() {
    const Json& claims = ConfigValue::member(GameContext::gameState, kPendingClaimsKey);
    if (!claims.is_object()) return 0;
    for (const auto& [place, claim] : claims.items()) {
        if (!claimPays(claim)) continue;
        const Json& world = ConfigValue::member(claim, "worldIndex");
        const std::optional<int> index = ConfigValue::toInt(world);
        if (!index || *index < 0) {
            core::Log::error("IncentivizedAd: the pending claim of \"" + place + "\" has no world (" +
                             ConfigValue::describe(world) + "); play starts as usual");
            return 0;
        }
        return *index;
    }
    return 0;
}

// ---- events

Json IncentivizedAd::eventParams(Json named) const {
    Json params = Json{{"place", _place}};
    for (auto& [key, value] : named.items()) params[key] = value;
    if (extraEventsParams.is_object())
        for (const auto& [key, value] : extraEventsParams.items()) params[key] = value;
    return params;
}

void IncentivizedAd::report(const std::string& name, Json named) const {
    GameContext::services.report(name, eventParams(std::move(named)));
}

void IncentivizedAd::reportIncentivizedVideoAdSet() { report("incentivized_video_ad_set"); }

// ---- the pending claim

Json* IncentivizedAd::pendingClaim() const {
    Json& claims = pendingClaims();
    const auto found = claims.find(_place);
    return found == claims.end() ? nullptr : &*found;
}

void IncentivizedAd::setClaimStatus(const char* status) {
    if (Json* claim = pendingClaim(); claim && claim->is_object()) (*claim)["status"] = status;
}

void IncentivizedAd::takeClaimInHand() {
    claimInHand_ = true;
    claimsInHand.insert(_place);
}

void IncentivizedAd::dropPendingClaim() {
    pendingClaims().erase(_place);
    if (claimInHand_) {
        claimInHand_ = false;
        claimsInHand.erase(_place);
    }
}

void IncentivizedAd::resumePendingClaim() {
    if (claimsInHand.contains(_place)) return;
    Json* claim = pendingClaim();
    if (!claim) return;
    if (!claim->is_object() || !claimPays(*claim)) {
        // The service never put that video on screen: nothing was watched.
        dropPendingClaim();
        save();
        return;
    }
    takeOverClaim(*claim);
    const std::weak_ptr<IncentivizedAd> weak = weak_from_this();
    later(100, [weak] {
        const auto self = weak.lock();
        if (!self) return;
        if (self->lostFound_) self->lostFound_();
        self->onIncentivizedVideoDone(true);
    });
    save();
}

void IncentivizedAd::takeOverClaim(Json& claim) {
    // Only this place's claim is taken; the others wait for their own offers.
    const Json& extra = ConfigValue::member(claim, "extraData");
    const Json& events = ConfigValue::member(claim, "extraEventsParams");
    extraData = extra.is_null() ? Json::object() : extra;
    extraEventsParams = events.is_object() ? events : Json::object();
    claim["status"] = kWatched;
    takeClaimInHand();
    GameScene::isPreventMidroll = true;
}

// ---- the video

void IncentivizedAd::show() {
    GameScene::isPreventMidroll = true;
    if (videoOn && videoOn != this) {
        // Its outcome would pay this offer too; the running video keeps interstitials held back.
        core::Log::error("IncentivizedAd: a rewarded video of \"" + videoOn->_place + "\" is still on; \"" +
                         _place + "\" shows none");
        report("incentivized_video_ad_show_called");
        if (onIncentivizedShowCrashed) onIncentivizedShowCrashed();
        return;
    }
    if (Json* earlier = pendingClaim(); earlier && isWatched(*earlier) && videoOn != this &&
                                        (claimInHand_ || !claimsInHand.contains(_place))) {
        // A watched video whose claim popup went without its button: a new claim would overwrite it, so
        // it is paid first and the player asks for the next video afterwards.
        core::Log::warning("IncentivizedAd: \"" + _place +
                           "\" still holds a watched video's claim; it is paid before another video");
        takeOverClaim(*earlier);
        if (lostFound_) lostFound_();
        onIncentivizedVideoDone(true);
        return;
    }
    pendingClaims()[_place] = Json{{"extraData", extraData},
                                   {"extraEventsParams", extraEventsParams},
                                   {"worldIndex", GameScene::currentWorldIndex},
                                   {"status", kStarted}};
    takeClaimInHand();
    save();
    report("incentivized_video_ad_show_called");

    if (!RaveloHeyzap::isIncentivizedAdAvailable()) {
        // The service would ignore the show without a word, and no outcome would ever come.
        reportIncentivizedVideoAdNotAvailable(_place,
                                              "RaveloHeyzap.isIncentivizedAdAvailable returned false");
        RaveloHeyzap::fetchIncentivizedAd();
        giveUpShow();
        return;
    }
    engine::Timers& timers = engine::Engine::current().timers();  // no engine is our fault, not the ad's
    try {
        stopListening();
        const std::shared_ptr<IncentivizedAd> self = shared_from_this();
        // The listeners keep the offer alive until an outcome arrives, even when its owner has gone.
        listening_.emplace_back(RaveloHeyzap::onIncentivizedAdShow.connect([self] {
            self->showTimeout_.cancel();
            self->setClaimStatus(kPlaying);
            save();
        }));
        listening_.emplace_back(
            RaveloHeyzap::onIncentivizedAdComplete.connect([self] { self->onIncentivizedVideoDone(true); }));
        listening_.emplace_back(RaveloHeyzap::onIncentivizedAdInComplete.connect(
            [self] { self->onIncentivizedVideoDone(false); }));
        listening_.emplace_back(RaveloHeyzap::onIncentivizedAdFailed.connect([self] { self->giveUpShow(); }));
        videoOn = this;
        const std::weak_ptr<IncentivizedAd> weak = self;
        showTimeout_ = timers.delayedCall(core::Milliseconds(kShowAnswerTimeoutMs), [weak] {
            if (const auto ad = weak.lock()) {
                core::Log::error("IncentivizedAd: the ad service never showed the video of \"" + ad->_place +
                                 "\"; nothing is paid for it");
                ad->giveUpShow();
            }
        });
        RaveloHeyzap::showIncentivizedAd();
    } catch (const std::exception& e) {
        core::Log::error(std::string("IncentivizedAd: showing the video failed: ") + e.what());
        report("incentivized_video_ad_crashed_on_show");
        giveUpShow();
    }
}

void IncentivizedAd::stopListening() {
    listening_.clear();
    showTimeout_.cancel();
    if (videoOn == this) videoOn = nullptr;
}

void IncentivizedAd::giveUpShow() {
    // Whatever the owner does next, this offer must not vanish under the running call.
    const std::shared_ptr<IncentivizedAd> keep = weak_from_this().lock();
    stopListening();
    dropPendingClaim();
    save();
    allowInterstitials();
    if (onIncentivizedShowCrashed) onIncentivizedShowCrashed();
}

void IncentivizedAd::onIncentivizedVideoDone(bool isFullyWatched) {
    const std::shared_ptr<IncentivizedAd> self = weak_from_this().lock();
    stopListening();
    report("incentivized_video_ad_watched", Json{{"is_fully_watched", isFullyWatched}});
    if (isFullyWatched) {
        // The claim stays stored until the reward is credited: a game killed before the player's answer
        // pays at its next start.
        setClaimStatus(kWatched);
        takeClaimInHand();
    } else {
        dropPendingClaim();
    }
    save();
    if (!self) return;
    later(500, [self, isFullyWatched] { self->showDone(isFullyWatched); });
}

// ---- the outcome popup

void IncentivizedAd::showDone(bool full) {
    const bool sceneShown =
        GameScene::instance && GameScene::instance->owner() && GameScene::instance->owner()->parent();
    if (sceneShown) return presentOutcome(full);
    // Play is still being built: the popup comes once it stands.
    later(1000, [self = shared_from_this(), full] { self->presentOutcome(full); });
}

void IncentivizedAd::presentOutcome(bool full) {
    PopupManager* manager = PopupManager::instance();
    engine::TexturePtr background;
    engine::EntityPtr content;
    std::string buttonName = full ? _claimBtnName : "exit_ad";
    try {
        if (full) {
            if (alternateBGTexture) background = alternateBGTexture();
            content = std::move(additionalClaimContent);
        } else {
            content = engine::Entity::create("exit_ad_texts");
            background = PopUpComposer::getExitAdTexture(*content);
        }
        // The owner gave no picture: the plain frame still carries the button.
        if (!background) background = PopUpComposer::createNoHeaderPopup();
    } catch (const std::exception& e) {
        core::Log::error(std::string("IncentivizedAd: the outcome picture was not composed: ") + e.what());
        background.reset();
    }
    engine::TexturePtr up = atlasTexture(buttonName);
    if (!background || !up || !manager) {
        // Nothing to show the answer on: the player's answer is taken as given.
        core::Log::error("IncentivizedAd: no picture for the outcome popup of \"" + _place +
                         "\"; the outcome is answered at once");
        answer(full);
        return;
    }

    auto entity = engine::Entity::create("incentivized");
    auto& sprite = PopUpComposer::putPanel(*entity, background);
    const float width = sprite.naturalWidth();
    const float height = sprite.naturalHeight();
    auto& popup = entity->emplace<Popup>("incentivized", &PopupAnimation::tvIn, &PopupAnimation::tvOut, true);
    const core::Handle<Popup> popupHandle = popup.handle();

    auto buttonEntity = engine::Entity::create(full ? "incentivized_claim" : "incentivized_exit_ad");
    auto& button = buttonEntity->emplace<Button>(up, atlasTexture(buttonName + "_pressed"));
    button.setXY(width / 2 - button.naturalWidth() / 2, 0.81f * height);
    button.pointerDown.connectOnce([](const engine::PointerEvent&) {
        if (auto* ctx = GameContext::current()) ctx->playSound("button_click");
    });
    const std::shared_ptr<IncentivizedAd> self = shared_from_this();
    button.clicked.connectOnce([self, popupHandle, full](engine::Entity*) {
        if (Popup* p = popupHandle.get()) p->close();
        self->answer(full);
    });
    // Closed without the button (another popup was shown): the claim stays stored for the next offer.
    const std::weak_ptr<IncentivizedAd> weak = self;
    engine::Disposer::of(*entity).add([weak] {
        if (const auto ad = weak.lock(); ad && ad->claimInHand_) {
            ad->claimInHand_ = false;
            claimsInHand.erase(ad->_place);
        }
    });
    if (content) entity->addChild(std::move(content));
    entity->addChild(std::move(buttonEntity));
    manager->show(std::move(entity));
}

void IncentivizedAd::answer(bool full) {
    const std::shared_ptr<IncentivizedAd> keep = weak_from_this().lock();
    // What the claim recorded when its video started is paid, though the owner may have set the offer up
    // anew since; a copy, as the owner may replace the offer's data while it handles the answer.
    Json data = extraData;
    if (const Json* claim = full ? pendingClaim() : nullptr; claim && claim->is_object()) {
        const Json& recorded = ConfigValue::member(*claim, "extraData");
        if (!recorded.is_null()) data = recorded;
    }
    // The claim leaves the document before the owner credits the reward, so that whichever save comes
    // first (the owner's own or the one below) writes both; a kill can then neither lose nor repeat it.
    Json claim;
    if (full) {
        if (const Json* stored = pendingClaim()) claim = *stored;
        dropPendingClaim();
    }
    try {
        if (onIncentivizedVideoDoneCallback) onIncentivizedVideoDoneCallback(full, data);
    } catch (const std::exception& e) {
        // Not credited: the claim goes back and is paid at the next start.
        core::Log::error("IncentivizedAd: crediting the reward of \"" + _place + "\" failed (" + e.what() +
                         "); its claim stays for the next start");
        if (!claim.is_null()) pendingClaims()[_place] = std::move(claim);
    }
    if (full) save();
    allowInterstitials();
}

}  // namespace plimora
