/*
 * Turns the box into an offer: a perk is drawn at construction, and onStart settles its details
 * and prepares the rewarded video. Opening shows a popup instead of paying, and the box stays in
 * its world until the answer. A refusal or an unwatched video ends in killPresent; a watched one
 * runs perkCallback, then removes the box and saves. The present can vanish with its world at any
 * of these waits, so delayed steps reach it through handles, and a video that ends later pays from
 * the shared grant_. GameScene::isPreventMidroll is held from opening until the offer is settled.
 */
#include "game/PresentSpecial.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "additions/Helpers.h"
#include "common/PopupAnimation.h"
#include "common/PopupDialog.h"
#include "common/PopupManager.h"
#include "core/Log.h"
#include "engine/DisposalScope.h"
#include "engine/Disposer.h"
#include "engine/Engine.h"
#include "engine/FillSprite.h"
#include "engine/ImageSprite.h"
#include "engine/Timers.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/Creature.h"
#include "game/CurrencyDisplay.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/PopUpComposer.h"
#include "game/Resources.h"
#include "game/SuperCreature.h"
#include "game/World.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

namespace {

using Json = platform::Json;

void playSound(const std::string& name) {
    if (auto* ctx = GameContext::current()) ctx->playSound(name);
}

void report(const std::string& name, const Json& params) { GameContext::services.report(name, params); }

engine::TexturePtr atlasTexture(const std::string& name) {
    return GameContext::atlas ? GameContext::atlas->getTexture(name, false) : nullptr;
}

// Does nothing when the button has gone with its popup or the atlas lacks the picture, so delayed
// calls need no check of their own.
void setButtonTexture(const core::Handle<engine::ImageSprite>& button, const std::string& name) {
    if (auto* b = button.get())
        if (auto t = atlasTexture(name)) b->setTexture(std::move(t));
}

// Every super creature ready and full, in registry order; answers how many there are.
int fillAllSuperCreatures() {
    for (const auto& creature : SuperCreature::creatures()) creature->fill(true);
    return static_cast<int>(SuperCreature::creatures().size());
}

// The offer pictures' frame, in design pixels.
constexpr double kOfferWidth = 816;
// Used times SIZE_MULTIPLIER: at 1.5 the empty frame is 1224 by 1350.
constexpr double kOfferHeight = 900;

}  // namespace

PresentSpecial::PresentSpecial(World* world, bool shorterPresentTime)
    : Present(world, shorterPresentTime), claimContainerEntity_(engine::Entity::create("claim_container")) {
    // This handle outlives the ownership: makeOffer moves the entity into the offer, and the claim
    // pictures still find it here.
    claimContainer = claimContainerEntity_->handle();
    textureName = "Present_ad";
    texturePressedName = "Present_ad_pressed";
    if (GameContext::atlas) {
        setTexture(GameContext::atlas->getTexture(textureName));
        setAnchorBottomCenter();
    }
    // The upper bound is one higher when a refill is allowed, which is what brings that perk into
    // the draw.
    setPerk(Helpers::getRandRange(0, isRefillAllowed() ? 3 : 2));
}

PresentSpecial::~PresentSpecial() = default;

std::string PresentSpecial::perkName(int perk) {
    switch (perk) {
        case kPerkStars:
            return "stars";
        case kPerkRefill:
            return "refill";
        default:
            return "creature";
    }
}

// Keeps perk_ and presentType in step. The callback, the grant and the claim content are built
// from perk_ in onStart, so a perk set after that reaches the popup and the reports but not those
// three.
void PresentSpecial::setPerk(int perk) {
    if (perk < kPerkCreature || perk > kPerkRefill) {
        core::Log::error("PresentSpecial: perk " + std::to_string(perk) +
                         " is no perk; a creature is offered");
        perk = kPerkCreature;
    }
    perk_ = perk;
    presentType = perkName(perk);
}

// ---- start

void PresentSpecial::onStart() {
    Present::onStart();
    if (isInFakeOrNoWorld() || !owner()) return;
    // Must come before createClaimContent, which does nothing without an offer.
    makeOffer();
    switch (perk_) {
        case kPerkCreature: {
            const Json& list = GameContext::gCreaturesConfig();
            // The last valid index; an empty or malformed list gives 0.
            const int last = list.is_array() && !list.empty() ? static_cast<int>(list.size()) - 1 : 0;
            // Capped to the configured levels: with 12 reached and an offset of 4 the level is 8,
            // but a list of 7 entries lowers it to 6.
            creatureLevel = std::min(getCreatureLevelFromMax(Consts::PRESENT_SPECIAL_CREATURE), last);
            const Json& image = ConfigValue::member(Creature::configFor(creatureLevel), "image");
            if (image.is_string()) {
                creatureImage = image.get<std::string>();
            } else {
                // The perk stays a creature of this level; without an image just its picture is
                // missing.
                creatureImage.reset();
                core::Log::error("PresentSpecial: level " + std::to_string(creatureLevel) +
                                 " has no image in the creature configuration");
            }
            perkCallback = [this] { specialCreature(); };
            break;
        }
        case kPerkStars:
            perkCallback = [this] { specialStars(); };
            break;
        default:
            perkCallback = [this] { specialSuperPobboCoolDown(); };
            break;
    }
    *grant_ = grant();
    // Called after the switch, since the creature's picture is built from the level and image
    // chosen there.
    createClaimContent(perk_);
}

// Copies plain values, so that paying from them needs neither the present nor its world.
PresentSpecial::Grant PresentSpecial::grant() const {
    const World* w = world();
    return {perk_, creatureLevel, w ? w->index : 0};
}

void PresentSpecial::makeOffer() {
    // Called from onStart and again from open(); the second call matters only when the first did
    // not make an offer.
    if (_incentivizedAd) return;
    const core::Handle<PresentSpecial> self(this);
    // The callback shares this object rather than a copy: onStart fills it after the offer is
    // made, and the callback must see those later values.
    const std::shared_ptr<Grant> g = grant_;
    _incentivizedAd = IncentivizedAd::create(
        kAdPlace, claimButton,
        [self, g](bool watched, const Json& extraData) {
            // A living present handles both outcomes itself. Once it has gone, a watched video is
            // still paid and an unwatched one needs nothing more.
            if (PresentSpecial* p = self.get()) return p->adWatched(watched, extraData);
            if (watched) grantWithoutPresent(*g);
        },
        [self] {
            if (PresentSpecial* p = self.get()) p->adNotWatched();
        });
    // The container can be given away once; the check keeps a later call from passing an empty
    // pointer.
    if (claimContainerEntity_) _incentivizedAd->additionalClaimContent = std::move(claimContainerEntity_);
}

int PresentSpecial::getCreatureLevelFromMax(int offset) const {
    const int reached = ConfigValue::integer(GameContext::gameState, "maxCreatureLevelReached", 0);
    const World* w = world();
    // The world's lowest level is the floor: with 10 reached and an offset of 3 the result is 7,
    // but 8 in a world that starts at 8.
    return std::max(reached - offset, w ? w->minCreatureLevel : 0);
}

void PresentSpecial::createClaimContent(int perkShown) {
    if (!_incentivizedAd) return;
    const core::Handle<engine::Entity> container = claimContainer;
    // The claim picture's texts go into the container the offer shows with it.
    auto compose = [container](const std::function<engine::TexturePtr(engine::Entity&)>& getter) {
        // The picture is composed when the offer asks for it, perhaps after the container has
        // gone, so the handle is checked on every call.
        return [container, getter]() -> engine::TexturePtr {
            engine::Entity* content = container.get();
            if (!content) return nullptr;
            try {
                return getter(*content);
            } catch (const std::exception& e) {
                // A failure to compose becomes a null picture here, so the exception does not
                // escape into the offer's code.
                core::Log::error(std::string("PresentSpecial: claim picture not composed: ") + e.what());
                return nullptr;
            }
        };
    };
    switch (perkShown) {
        case kPerkCreature: {
            // Level and texture are captured by value, so the composing function does not depend
            // on the present being alive.
            const int offered = creatureLevel;
            engine::TexturePtr creature = creatureTexture();
            _incentivizedAd->alternateBGTexture = compose([offered, creature](engine::Entity& content) {
                return PopUpComposer::getClaimPobboTexture(offered, creature, content);
            });
            break;
        }
        case kPerkStars:
            _incentivizedAd->alternateBGTexture = compose([](engine::Entity& content) {
                return PopUpComposer::getGetStarsTexture(content, Consts::PRESENT_SPECIAL_STARS,
                                                         "Claim stars!");
            });
            break;
        default:
            _incentivizedAd->alternateBGTexture = compose(
                [](engine::Entity& content) { return PopUpComposer::getClaimRefillTexture(content); });
            break;
    }
}

engine::TexturePtr PresentSpecial::creatureTexture() const {
    if (!creatureImage) return nullptr;
    return levelTexture(*creatureImage, creatureLevel);
}

bool PresentSpecial::isRefillAllowed() {
    const auto& all = SuperCreature::creatures();
    // Counts owned super creatures that are strictly less than half full. Two at 0.4 allow a
    // refill; one at 0.4 and one at 0.5 do not.
    const auto below = std::count_if(all.begin(), all.end(), [](const std::unique_ptr<SuperCreature>& c) {
        return c->isBought.get() && c->currentFill.get() < 0.5;
    });
    return below > 1;
}

// The stored is_opened comes from isOpened, set when the popup is attempted, and not from
// _isOpened, which guards open() against a second run.
platform::Json PresentSpecial::getState() const {
    return Json{{"pos_x", getRelativeX()},
                {"pos_y", getRelativeY()},
                {"perk", perk_},
                {"creature_level", creatureLevel},
                {"is_opened", isOpened}};
}

// ---- opening and the offer

void PresentSpecial::receivePresentValue(int /*multiplier*/) {}

void PresentSpecial::open() {
    if (_isOpened) return;
    // showPopup can end in killPresent, and the lines after it still read members, so the object
    // must survive its own disposal.
    engine::DisposalScope keepAlive;
    _isOpened = true;
    removeAnimations();
    playSound("open_present");
    Json& doc = GameContext::gameState;
    if (doc.is_object()) doc["presentsOpenedCount"] = ConfigValue::integer(doc, "presentsOpenedCount", 0) + 1;
    // Holds back interstitials while the offer is pending; a path that ends the offer has to clear
    // it, or they stay blocked.
    GameScene::isPreventMidroll = true;
    // The counter is shared by all presents, so the plain ones opened from now on report a count
    // that starts over.
    presentsOpenedSinceAdAvailable = 0;
    makeOffer();
    showPopup();
    if (_incentivizedAd) {
        // Must follow showPopup, which fills extraData with the offered type and amount; copied
        // earlier, the events would lack them.
        _incentivizedAd->extraEventsParams = _incentivizedAd->extraData;
        _incentivizedAd->reportIncentivizedVideoAdSet();
    }
}

void PresentSpecial::showPopup() {
    // Set before the checks below, so that removal after a failed popup also counts as the end of
    // an opened offer.
    isOpened = true;
    PopupManager* manager = PopupManager::instance();
    auto refuseTexture = atlasTexture("nope");
    auto watchTexture = atlasTexture("watch_ad");
    // Without both buttons the player could not answer, and the offer would hang with
    // interstitials blocked.
    if (!manager || !refuseTexture || !watchTexture) {
        core::Log::error("PresentSpecial: no popup stack or offer buttons; the offer is taken as refused");
        GameScene::isPreventMidroll = false;
        killPresent();
        return;
    }
    auto texts = engine::Entity::create("present_texts");
    Json extra;
    engine::TexturePtr picture;
    try {
        switch (perk_) {
            case kPerkCreature:
                // Filled before the picture is composed, so the offer's data is right even when
                // composing throws.
                extra = Json{{"type", "creature"}, {"type_amount", creatureLevel}};
                picture = PopUpComposer::getGetPobboTexture(creatureLevel, creatureTexture(), *texts);
                break;
            case kPerkStars:
                extra = Json{{"type", "stars"}, {"type_amount", Consts::PRESENT_SPECIAL_STARS}};
                picture = PopUpComposer::getGetStarsTexture(*texts, Consts::PRESENT_SPECIAL_STARS,
                                                            "WATCH AN AD TO GET ALL OF\nTHESE STARS?");
                break;
            default:
                extra = Json{{"type", "refill"}, {"type_amount", "all"}};
                picture = PopUpComposer::getGetRefillTexture(*texts);
                break;
        }
    } catch (const std::exception& e) {
        core::Log::error(std::string("PresentSpecial: offer picture not composed: ") + e.what());
        picture.reset();
    }
    if (_incentivizedAd) _incentivizedAd->extraData = extra;

    auto entity = engine::Entity::create("present");
    engine::Sprite* background = nullptr;
    if (picture) {
        background = &entity->emplace<engine::ImageSprite>(picture);
    } else {
        // Without its picture the offer still stands, on a frame of the picture's size that draws nothing.
        background = &entity->emplace<engine::FillSprite>(
            engine::Color{0, 0, 0, 0}, static_cast<float>(kOfferWidth * Consts::SIZE_MULTIPLIER),
            static_cast<float>(kOfferHeight * Consts::SIZE_MULTIPLIER));
    }
    // The buttons are placed by the natural size, which the zero scale set for the opening
    // animation does not change.
    const float width = background->naturalWidth();
    const float height = background->naturalHeight();
    background->setScale(0);
    background->centerAnchor();
    auto& dialog = entity->emplace<PopupDialog>("present", &PopupAnimation::tvIn, &PopupAnimation::tvOut);
    popup = core::Handle<PopupDialog>(&dialog);
    engine::Disposer& popupDisposer = engine::Disposer::of(*entity);
    const core::Handle<PresentSpecial> self(this);

    auto refuseEntity = engine::Entity::create("present_nope");
    auto& refuse = refuseEntity->emplace<engine::ImageSprite>(refuseTexture);
    // On a frame of 816 by 900 this is 40.8 and 747. The other button is placed by its right edge,
    // at 775.2, so its own width does not push it off the frame.
    refuse.setXY(0.05f * width, 0.83f * height);
    refuseButton = core::Handle<engine::ImageSprite>(&refuse);
    // The popup's disposer owns the connection, while the handle guards against the present going
    // before the popup.
    popupDisposer.add(refuse.pointerDown.connectOnce([self](const engine::PointerEvent& e) {
        if (PresentSpecial* p = self.get()) p->onRefuseClick(e);
    }));
    auto watchEntity = engine::Entity::create("present_watch_ad");
    auto& watch = watchEntity->emplace<engine::ImageSprite>(watchTexture);
    watch.setXY(0.95f * width - watch.naturalWidth(), 0.83f * height);
    watchAdBtn = core::Handle<engine::ImageSprite>(&watch);
    popupDisposer.add(watch.pointerDown.connectOnce([self](const engine::PointerEvent& e) {
        if (PresentSpecial* p = self.get()) p->onWatchAdClick(e);
    }));
    entity->addChild(std::move(refuseEntity));
    entity->addChild(std::move(watchEntity));
    entity->addChild(std::move(texts));
    manager->show(std::move(entity));
    report("present_offer_displayed", Json{{"type", presentType}});
}

void PresentSpecial::onWatchAdClick(const engine::PointerEvent& /*event*/) {
    // Both buttons share this flag, so a press on the other one during the 150 ms delay is
    // ignored.
    if (offerAnswered_) return;
    offerAnswered_ = true;
    playSound("button_click");
    report("present_offer_accepted", Json{{"type", presentType}});
    setButtonTexture(watchAdBtn, "watch_ad_pressed");
    // The delay leaves the pressed picture visible for a moment before the popup closes.
    later(150, [](PresentSpecial& p) {
        p.closePopup(false);
        setButtonTexture(p.watchAdBtn, "watch_ad");
        // Set before show(), so that an answer arriving during that call can clear it, and a
        // removal from here on knows that a video is pending.
        p.videoRunning_ = true;
        if (auto offer = p._incentivizedAd) offer->show();
    });
}

void PresentSpecial::onRefuseClick(const engine::PointerEvent& /*event*/) {
    if (offerAnswered_) return;
    offerAnswered_ = true;
    playSound("button_click");
    setButtonTexture(refuseButton, "nope_pressed");
    report("present_offer_rejected", Json{{"type", presentType}});
    later(150, [](PresentSpecial& p) {
        setButtonTexture(p.refuseButton, "nope");
        p.closePopup(true);
        GameScene::isPreventMidroll = false;
        // No interstitial within the next 30 seconds of play.
        const double interval = GameContext::getNextMidrollThreshold();
        // With an interval of 180 and 170 already counted, the counter goes back to 150, which
        // leaves 30; at 100 it stays as it is.
        if (GameScene::midrollDT + 30 > interval) GameScene::midrollDT = interval - 30;
        // Counted from the closing, so the box bursts about 450 ms after the press, once the popup
        // has had time to animate out.
        p.later(300, [](PresentSpecial& q) { q.killPresent(); });
    });
}

void PresentSpecial::closePopup(bool animated) {
    PopupDialog* dialog = popup.get();
    if (!dialog) return;
    // Emptying the end animation makes the popup close at once, so it does not play out under the
    // video.
    if (!animated) dialog->endAnimation = {};
    dialog->close();
}

void PresentSpecial::later(int ms, std::function<void(PresentSpecial&)> f) {
    const core::Handle<PresentSpecial> self(this);
    engine::Engine::current().timers().delayedCall(core::Milliseconds(ms), [self, f = std::move(f)] {
        // If the present has gone by then, the step is dropped silently; work that must happen
        // regardless does not belong here.
        if (PresentSpecial* p = self.get()) f(*p);
    });
}

// Ends the offer without a reward. The burst comes first, as it needs the box's place and world.
void PresentSpecial::killPresent() {
    engine::DisposalScope keepAlive;
    playAnimation("present_Star_fx");
    removeAndSave();
}

void PresentSpecial::adWatched(bool watched, const Json& /*extraData*/) {
    engine::DisposalScope keepAlive;
    // Cleared before the removal below, so that onRemoved treats the offer as settled and lets
    // interstitials run again.
    videoRunning_ = false;
    if (watched && perkCallback) perkCallback();
    // Runs for an unwatched video too; after a grant, this save is what stores the reward.
    removeAndSave();
}

void PresentSpecial::adNotWatched() {
    videoRunning_ = false;
    killPresent();
}

void PresentSpecial::onRemoved() {
    // An offer left open when its present goes (its world closed and was left) goes with it; a video
    // already asked for still grants through the offer.
    if (!videoRunning_) {
        // The isOpened check leaves alone a popup that an answer has already closed.
        if (PopupDialog* dialog = popup.get(); dialog && dialog->isOpened) dialog->close(true);
        // This is also where the video paths lift the block: they reset videoRunning_ before they
        // dispose the present.
        if (isOpened) GameScene::isPreventMidroll = false;
    }
    Present::onRemoved();
}

// ---- grants

void PresentSpecial::specialCreature() {
    const int granted = creatureLevel;
    // The creature starts from the box's place less its anchor offset, before the box is removed.
    addPresentCreature(granted, world(), x - anchorX, y - anchorY);
    playAnimation();
    increaseGivenToday();
    report("present_offer_claimed", Json{{"type", "creature"}, {"value", granted}});
}

void PresentSpecial::specialStars() {
    playAnimation("present_Star_fx");
    // Paid before they fly, so the save that ends the video's claim holds them: a kill while the stars
    // are in the air loses nothing.
    Resources::credit(Resources::Currency::Stars, Consts::PRESENT_SPECIAL_STARS);
    addStarsAnimation(Consts::PRESENT_SPECIAL_STARS, false);
    increaseGivenToday();
    report("present_offer_claimed",
           Json{{"type", "speical_stars"}, {"value", Consts::PRESENT_SPECIAL_STARS}});
}

void PresentSpecial::specialSuperPobboCoolDown() {
    playAnimation("present_Star_fx");
    // The count covers the whole registry, not just the super creatures that needed filling.
    const int count = fillAllSuperCreatures();
    increaseGivenToday();
    report("present_offer_claimed", Json{{"type", "super_pobbo_refill"}, {"value", count}});
}

// Pays a watched video whose present has gone, from the copied values and without effects at the
// box. A creature goes into the shown world, or straight into the saved document when no world is
// shown.
void PresentSpecial::grantWithoutPresent(const Grant& g) {
    switch (g.perk) {
        case kPerkCreature: {
            if (World* shown = GameScene::currentWorld()) {
                addPresentCreature(g.creatureLevel, shown);
                // No removeAndSave follows on this path, so the new creature has to be saved here.
                shown->saveState();
            } else {
                Json& doc = GameContext::gameState;
                if (!doc.is_object()) break;
                Json& records = doc["worlds"];
                if (!records.is_array()) records = Json::array();
                const auto own =
                    static_cast<std::size_t>(std::max(0, Creature::getWorldIndex(g.creatureLevel)));
                while (records.size() <= own) records.push_back(World::emptyRecord());
                // The list has been padded with empty records up to this index: with one record
                // stored and own at 2, two are added.
                Json& creatures = records[own]["creatures"];
                if (!creatures.is_array()) creatures = Json::array();
                // A temporary creature without a world serves just to produce a record in the
                // usual form.
                creatures.push_back(Creature(nullptr, 0, 0, g.creatureLevel).getState());
            }
            report("present_offer_claimed", Json{{"type", "creature"}, {"value", g.creatureLevel}});
            break;
        }
        case kPerkStars:
            Resources::credit(Resources::Currency::Stars, Consts::PRESENT_SPECIAL_STARS);
            report("present_offer_claimed",
                   Json{{"type", "speical_stars"}, {"value", Consts::PRESENT_SPECIAL_STARS}});
            break;
        default:
            report("present_offer_claimed",
                   Json{{"type", "super_pobbo_refill"}, {"value", fillAllSuperCreatures()}});
            break;
    }
    // Reached by every perk, so these grants count towards the day like those made through a
    // living present.
    increaseGivenToday();
}

void PresentSpecial::addPresentCreature(int level, World* w, double px, double py) {
    if (!w) return;
    engine::DisposalScope keepAlive;
    // A position of exactly 0, 0 means none was given; x is then drawn from the middle 90 percent
    // of the width, between 50 and 950 for a width of 1000.
    if (px == 0 && py == 0)
        px = Helpers::getRandRange(static_cast<std::int32_t>(0.05 * Consts::WIDTH),
                                   static_cast<std::int32_t>(0.95 * Consts::WIDTH));
    const int own = Creature::getWorldIndex(level);
    // Added to w even when the level belongs to another world: the record for that world is read
    // from this live creature, which is then disposed.
    Creature* creature = w->addCreature(0, 0, level, false);
    // A creature of the world it is added to stays in it even when that world is not shown: its record
    // is written by that world's next save, which would drop one put into the record here.
    if ((GameScene::currentWorld() && GameScene::currentWorldIndex == own) || own == w->index) {
        // The creature enters at the top edge, shifted sideways by its own width.
        creature->x = static_cast<float>(px + creature->naturalWidth());
        creature->y = 0;
    } else {
        Json& doc = GameContext::gameState;
        if (doc.is_object()) {
            Json& records = doc["worlds"];
            if (!records.is_array()) records = Json::array();
            const auto index = static_cast<std::size_t>(std::max(0, own));
            while (records.size() <= index) records.push_back(World::emptyRecord());
            Json& creatures = records[index]["creatures"];
            if (!creatures.is_array()) creatures = Json::array();
            creatures.push_back(creature->getState());
        }
        // Disposed after its state is stored; left in place, it would exist in both worlds.
        if (creature->owner()) creature->owner()->dispose();
    }
    if (Resources::topBar) Resources::topBar->updateText();
}

// ---- the per-day count

int PresentSpecial::givenToday() {
    // Reading also repairs: a stored date that is missing or not today's starts the count again at
    // 0, and the cleaned count is written back.
    Json& doc = GameContext::gameState;
    if (!doc.is_object()) return 0;
    const std::string today = Helpers::getCurrentDateString();
    const Json& date = ConfigValue::member(doc, "specialPresentsDate");
    if (!date.is_string() || date.get<std::string>() != today) {
        doc["specialPresentsDate"] = today;
        doc["specialPresentsGivenToday"] = 0;
    }
    const Json& stored = ConfigValue::member(doc, "specialPresentsGivenToday");
    int given = 0;
    // An absent count is an ordinary 0 and is not logged.
    if (!stored.is_null()) {
        // Accepts 3 and 3.0; 2.5, a text or a negative number is logged and counts as 0.
        const bool whole = stored.is_number_integer() ||
                           (stored.is_number() && stored.get<double>() == std::floor(stored.get<double>()));
        const std::optional<int> n = whole ? ConfigValue::toInt(stored) : std::nullopt;
        if (n && *n >= 0) {
            given = *n;
        } else {
            core::Log::error("PresentSpecial: the stored specialPresentsGivenToday " +
                             ConfigValue::describe(stored) + " is no count; it counts as 0");
        }
    }
    doc["specialPresentsGivenToday"] = given;
    return given;
}

void PresentSpecial::increaseGivenToday() {
    // Going through givenToday first applies the change of day: after 4 yesterday, the first grant
    // today stores 1, not 5.
    const int given = givenToday();
    if (GameContext::gameState.is_object()) GameContext::gameState["specialPresentsGivenToday"] = given + 1;
}

}  // namespace plimora
