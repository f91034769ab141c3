/*
 * Runs the cycle of packs on one popup. build connects to the AchievementManager and calls
 * addPack, which registers the records and lays out their rows. An achieved record goes through
 * onAchieved to checkClaimAvailable, and a complete pack leads to enterClaimMode. Pressing claim
 * closes the popup, upgradeWorld closes the world, and on arrival in the next one addPack brings
 * the following pack. The count achievementsPacksClaimed in the game-state document decides which
 * pack is current.
 */
#include "game/AchievementsController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "additions/FontPlus.h"
#include "common/Popup.h"
#include "common/PopupAnimation.h"
#include "common/PopupManager.h"
#include "core/Log.h"
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/TextSprite.h"
#include "game/Achievement.h"
#include "game/AchievementChecks.h"
#include "game/AchievementItem.h"
#include "game/AchievementManager.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/Main.h"
#include "game/NotificationController.h"
#include "game/Resources.h"
#include "game/WorldChange.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

namespace {

using Json = platform::Json;

constexpr core::Milliseconds OPEN_DELAY{500};
constexpr core::Milliseconds NEW_PACK_TOAST_DELAY{2000};
// Measured in view units, as pointer events report them, before the division by Main::scale.
constexpr float DRAG_STEP = 5;

std::string packName(int index) { return "pack" + std::to_string(index); }

// The pack number of "pack<n>"; nothing for any other text.
std::optional<int> packIndexOf(const std::string& category) {
    // The search at position 0 tests for the prefix. A bare "pack" is refused because it has no
    // digits.
    if (category.rfind("pack", 0) != 0 || category.size() == 4) return std::nullopt;
    const std::string digits = category.substr(4);
    // "pack12" gives 12, while "default" and "pack1a" give nothing. The limit of six digits keeps
    // std::stoi from overflowing, which would throw.
    if (!std::all_of(digits.begin(), digits.end(), [](char ch) { return ch >= '0' && ch <= '9'; }) ||
        digits.size() > 6)
        return std::nullopt;
    return std::stoi(digits);
}

// Gives an empty string when the value is not a string, so callers test for empty instead of for
// the type.
std::string textOf(const Json& entry, const char* key) {
    const Json& value = ConfigValue::member(entry, key);
    return value.is_string() ? value.get<std::string>() : std::string();
}

// The sprite's reference is taken before its entity moves to the parent; it stays good as long as
// that child lives.
template <typename S, typename... Args>
S& addChildSprite(engine::Entity& parent, const char* name, Args&&... args) {
    auto entity = engine::Entity::create(name);
    auto& sprite = entity->emplace<S>(std::forward<Args>(args)...);
    parent.addChild(std::move(entity));
    return sprite;
}

void report(const char* event, const Json& params) { GameContext::services.report(event, params); }

}  // namespace

// The atlas is checked here because the constructor dereferences it for the background texture.
std::shared_ptr<AchievementsController> AchievementsController::create() {
    auto* popups = PopupManager::instance();
    if (!popups || !GameContext::atlas) {
        core::Log::error("AchievementsController: no popup stack or main atlas yet; no achievements popup");
        return nullptr;
    }
    auto entity = engine::Entity::create("achievements_popup");
    auto& controller = entity->emplace<AchievementsController>();
    auto& popup = entity->emplace<Popup>("achievements", &PopupAnimation::fadeIn, PopupAnimationFn{}, false);
    // The same popup is shown again and again, so closing must not dispose the entity that also
    // carries this controller.
    popup.isDisposeWhenClose = false;
    // Set before build, which connects to the popup's opening signal.
    controller.popup_ = &popup;
    engine::Entity& kept = popups->adopt(std::move(entity));
    controller.build(kept);
    // The popup stack owns the entity for the rest of the run.
    return {&controller, [](AchievementsController*) {}};
}

void AchievementsController::showPopup() {
    if (auto* controller = GameScene::achievementsController())
        if (Popup* p = controller->popup()) p->show();
}

void AchievementsController::showAt(const std::string& id) {
    auto* controller = GameScene::achievementsController();
    if (!controller) return;
    // Scrolls before showing, so the popup appears at the right row. An unknown id leaves the list
    // where it was.
    controller->goToAchievement(id);
    if (Popup* p = controller->popup()) p->show();
}

AchievementsController::AchievementsController()
    : engine::ImageSprite(GameContext::atlas->getTexture("shop_bg")) {
    width = naturalWidth();
    height = naturalHeight();
}

AchievementsController::~AchievementsController() = default;

std::function<double()> AchievementsController::getFunction(const std::string& name, const Json& arguments) {
    return AchievementChecks::getFunction(name, arguments);
}

// The number of finished packs is also the index of the current one: with 0 claimed, pack0 is
// current; with 2 claimed, pack2 is. A negative stored value counts as 0.
int AchievementsController::packsClaimed() const {
    return std::max(0, ConfigValue::integer(GameContext::gameState, "achievementsPacksClaimed", 0));
}

// The sprites come first, the listeners next and the packs last, because addPack already uses
// content_ and locked_ and scrolls the list, which needs contentSprite_ and thumb_.
void AchievementsController::build(engine::Entity& self) {
    auto& atlas = *GameContext::atlas;
    const float W = width;
    const float H = height;

    addChildSprite<engine::TextSprite>(self, "achievements_title_shadow",
                                       GameContext::newFontLuckiestGuyTitleShadow, "ACHIEVEMENTS")
        .setXY(px(72), px(59));
    addChildSprite<engine::TextSprite>(self, "achievements_title", GameContext::newFontLuckiestGuyTitle,
                                       "ACHIEVEMENTS")
        .setXY(px(75), px(65));

    auto& bottom = addChildSprite<engine::ImageSprite>(self, "achievements_bottom",
                                                       atlas.getTexture("acheivements_bg_bottom"));
    bottom.setXY(0, H - bottom.naturalHeight());
    auto& bottomText = addChildSprite<engine::ImageSprite>(self, "achievements_bottom_text",
                                                           atlas.getTexture("achievement_upgrade"));
    bottomText.setXY(W / 2 - bottomText.naturalWidth() / 2, px(1330));
    bottomText_ = &bottomText;

    auto& claim = addChildSprite<Button>(self, "achievements_claim", atlas.getTexture("upgrade"),
                                         atlas.getTexture("upgrade_pressed"));
    claim.centerAnchor().setXY(W / 2, H - px(220));
    // Its visibility doubles as the sign that an offer stands; onPopupOpening reads it.
    claim.setVisible(false);
    claimButton_ = &claim;

    auto& close =
        addChildSprite<engine::ImageSprite>(self, "achievements_close", atlas.getTexture("close_button"));
    close.setXY(0.83f * W, 0.025f * H);
    closeButton_ = &close;
    // Listeners on other objects' signals hold this handle and test it, since those objects can
    // outlive the controller.
    const core::Handle<AchievementsController> me(this);
    connections_.emplace_back(close.pointerDown.connect([me](const engine::PointerEvent&) {
        if (!me) return;
        if (auto* context = GameContext::current()) context->playSound("button_click");
        if (me->popup_) me->popup_->close();
    }));

    // The band runs from px(200) for px(1072), so it ends at px(1272), the same edge that limits
    // the scroll thumb below.
    band_ = engine::Rect{0.01f * W, px(200), 0.97f * W, px(1072)};
    auto viewport = engine::Entity::create("achievements_list");
    auto& viewportSprite = viewport->emplace<engine::Sprite>();
    viewportSprite.setClip(band_);
    auto content = engine::Entity::create("achievements_list_content");
    contentSprite_ = &content->emplace<engine::Sprite>();
    content_ = &viewport->addChild(std::move(content));
    locked_ = &addChildSprite<engine::ImageSprite>(*content_, "achievements_locked",
                                                   atlas.getTexture("achievement_locked"));
    locked_->setPointerEnabled(false);
    self.addChild(std::move(viewport));

    auto& thumb =
        addChildSprite<engine::ImageSprite>(self, "achievements_scroll", atlas.getTexture("Store_scroll"));
    thumb.setPointerEnabled(false);
    thumbTop_ = px(200);
    thumbBottom_ = px(1272) - thumb.naturalHeight();
    thumb.setXY(0.935f * W, thumbTop_);
    thumb_ = &thumb;

    connections_.emplace_back(
        pointerDown.connect([this](const engine::PointerEvent& e) { dragY_ = e.viewY; }));
    connections_.emplace_back(pointerUp.connect([this](const engine::PointerEvent&) { dragY_.reset(); }));
    connections_.emplace_back(pointerOut.connect([this](const engine::PointerEvent&) { dragY_.reset(); }));
    connections_.emplace_back(pointerMove.connect([this](const engine::PointerEvent& e) {
        // Small moves leave dragY_ unchanged, so they add up until they reach the step. From 300
        // to 280 at scale 0.5 the offset grows by 20 / 0.5 = 40.
        if (!dragY_ || std::abs(*dragY_ - e.viewY) < DRAG_STEP) return;
        scrollTo(offset_ + (*dragY_ - e.viewY) / Main::scale);
        dragY_ = e.viewY;
    }));

    // First among the popup's opening listeners: the rows look at the statuses the claim rule leaves.
    connections_.emplace_back(popup_->opening.connect([me](Popup*) {
        if (me) me->onPopupOpening();
    }));

    if (auto* manager = AchievementManager::instance) {
        connections_.emplace_back(manager->achieved.connect([me](Achievement* record) {
            if (me && record) me->onAchieved(*record);
        }));
        // A pack completed in an earlier run sends no new achieved signal, so the check is made
        // again on activation.
        connections_.emplace_back(manager->managerActivated.connect([me] {
            if (!me) return;
            for (int pack = 0; pack <= me->packsClaimed(); ++pack) me->checkClaimAvailable(packName(pack));
        }));
    } else {
        core::Log::error("AchievementsController: no achievement manager; no achievement counts");
    }
    // The upper bound is included: with 2 packs claimed, pack0 and pack1 return as finished packs
    // and pack2 as the current one.
    for (int pack = 0; pack <= packsClaimed(); ++pack) addPack(pack);
    Json& doc = GameContext::gameState;
    // A saved number is kept; a missing or non-numeric value becomes 0.
    if (doc.is_object() && !ConfigValue::toNumber(ConfigValue::member(doc, "currentTimePlayed")))
        doc["currentTimePlayed"] = 0;
}

// Answers 0 when the pack has no usable entry, which upgradeWorld takes as the sign that nothing
// new can be announced.
int AchievementsController::addPack(int packIndex) {
    auto* manager = AchievementManager::instance;
    engine::Entity* self = owner();
    if (!manager || !self || !content_) return 0;
    const std::string category = packName(packIndex);
    const std::string next = packName(packIndex + 1);
    const Json& configs = GameContext::gAchievementsConfigs();
    std::vector<AchievementItem*> rows;
    bool hasNext = false;
    for (const Json& entry : configs) {
        const std::string entryCategory = textOf(entry, "category");
        // Looks one pack ahead while passing over foreign entries, to learn whether the locked row
        // still stands for something.
        if (entryCategory == next) hasNext = true;
        if (entryCategory != category) continue;
        const std::string id = textOf(entry, "id");
        const auto target = ConfigValue::toNumber(ConfigValue::member(entry, "target"));
        if (id.empty() || !target) {
            core::Log::error("AchievementsController: configured achievement " +
                             ConfigValue::describe(entry) + " has no id or no target; it is left out");
            continue;
        }
        // Created with active as false, so an id without a stored status starts hidden and is
        // switched on at the end of the loop body.
        Achievement& record = manager->register_(AchievementManager::create(
            id, *target,
            getFunction(textOf(entry, "check_method"), ConfigValue::member(entry, "check_params")), false,
            category));
        // Must come before the status can change, so a record reached in an earlier run is known
        // and is not paid again.
        trackStatus(record);
        auto rowEntity = engine::Entity::create("achievement_row_" + id);
        AchievementItem& row = AchievementItem::build(*rowEntity, *this, entry);
        content_->addChild(std::move(rowEntity));
        rows.push_back(&row);
        _items.push_back(&row);
        // Going through set_status lets the manager announce, poll and save the change, with the
        // row already in the list.
        if (record.status() == AchievementStatus::hidden) record.set_status(AchievementStatus::active);
    }
    // No following pack is configured, so the locked row has nothing to stand for. The flag tells
    // scrollerMaxY to leave out its height.
    if (!hasNext && !rows.empty()) {
        lockedHidden_ = true;
        locked_->setVisible(false);
    }
    layOutPack(rows);
    return static_cast<int>(rows.size());
}

void AchievementsController::layOutPack(const std::vector<AchievementItem*>& rows) {
    if (rows.empty()) {
        // With no new rows, this just clamps the offset again and refreshes the thumb.
        scrollTo(offset_);
        return;
    }
    const float rowX = 0.025f * width;
    // The first pack starts at px(210) because the locked row still has y 0; later packs start
    // where the locked row stood. If px(n) were n and rows 200 high, three rows would sit at 210,
    // 445 and 680 and the separator at 915. A separator 20 high puts the locked row at 970.
    float rowY = locked_->y.get() > 0 ? locked_->y.get() : px(210);
    for (AchievementItem* row : rows) {
        row->setXY(rowX, rowY);
        rowY += row->naturalHeight() + px(35);
    }
    auto& separator = addChildSprite<engine::ImageSprite>(
        *content_, "achievements_separator", GameContext::atlas->getTexture("achievements_separator"));
    separator.setPointerEnabled(false);
    separator.setXY(0, rowY);
    separator_ = &separator;
    locked_->setXY(rowX, rowY + separator.naturalHeight() + px(35));
    // The locked row stays the list's last entry.
    if (engine::Entity* lockedEntity = locked_->owner())
        content_->addChild(content_->removeChild(*lockedEntity));
    // Aims two separator heights short of the pack's first row, so the end of the previous pack
    // stays in view. In the example above, a second pack starting at 970 asks for 970 - 200 - 40 =
    // 730, and the first for -30, which scrollTo raises to 0.
    scrollTo(rows.front()->y.get() - px(200) - 2 * separator.naturalHeight());
}

void AchievementsController::trackStatus(Achievement& record) {
    if (record.status() == AchievementStatus::achieved || record.status() == AchievementStatus::claimed)
        reached_.insert(&record);
}

void AchievementsController::onAchieved(Achievement& record) {
    // The manager announces a repeated status again, and nothing stops a claimed record from being set
    // back to achieved: only the first reach pays.
    if (!reached_.insert(&record).second) return;
    report("achievement_achieved",
           Json{{"pack", record.category}, {"name", Achievement::Key}, {"id", record.id}});
    if (Consts::ACHIEVEMENT_REWARD > 0)
        Resources::credit(Resources::Currency::Stars, Consts::ACHIEVEMENT_REWARD);
    // Comes before the toast: an offered pack brings up the popup itself, and a toast is also
    // needless while the popup is open.
    const bool offered = checkClaimAvailable(record.category);
    if (!offered && !(popup_ && popup_->isOpened)) NotificationController::showAchievement(record.id);
    goToAchievement(record.id);
}

// More than a query: when the pack is complete it reports the event and enters claim mode, so a
// second call during an offer would repeat both.
bool AchievementsController::checkClaimAvailable(const std::string& category) {
    auto* manager = AchievementManager::instance;
    const auto pack = packIndexOf(category);
    if (!manager || !pack) return false;
    const auto records = manager->getAll(category);
    // Without this, the loop below would find nothing open in a pack with no records and offer it.
    if (records.empty()) return false;
    for (const Achievement* r : records)
        if (r->status() != AchievementStatus::achieved && r->status() != AchievementStatus::claimed)
            return false;
    // Records of a finished pack keep their reached statuses, so the count has to rule them out:
    // with 1 claimed, pack0 is refused and pack1 can be offered.
    if (packsClaimed() > *pack) return false;
    report("pack_achieved", Json{{"pack", category}});
    enterClaimMode(category);
    return true;
}

// The close button goes away, which leaves the claim button as the way on. It is made visible
// before openWhenFree, so the opening that follows finds the offer already standing.
void AchievementsController::enterClaimMode(const std::string& category) {
    claimMode_ = true;
    popup_->isDialog = true;
    closeButton_->setVisible(false);
    bottomText_->setVisible(false);
    claimButton_->setVisible(true);
    const core::Handle<AchievementsController> me(this);
    claimPress_ = claimButton_->clicked.connectOnce([me, category](engine::Entity*) {
        if (!me) return;
        report("pack_claimed", Json{{"pack", category}});
        me->claimMode_ = false;
        me->popup_->isDialog = false;
        // Connected before close is called, so the signal cannot be missed. The world is closed
        // after the popup has gone, not on the press itself.
        me->popup_->closed.connectOnce([me, category](Popup*) {
            if (!me) return;
            // A world already closing refuses the close; the pack stays on offer.
            if (!me->upgradeWorld(true)) me->enterClaimMode(category);
        });
        me->popup_->close();
    });
    openWhenFree();
}

// Another popup or a running world change is waited out first, and then OPEN_DELAY passes before
// the popup shows. If this popup is the open one, the first branch does not apply.
void AchievementsController::openWhenFree() {
    engine::Entity* self = owner();
    if (!self) return;
    const core::Handle<engine::Entity> entity = self->handle();
    const core::Handle<AchievementsController> me(this);
    auto showLater = [me, entity] {
        // The timer is tied to the controller's entity, and the handle is tested again when it
        // fires.
        engine::Engine::current().timers().delayedCall(OPEN_DELAY, entity, [me] {
            if (me) me->popup_->show();
        });
    };
    if (PopupManager::isShowingPopup() && !popup_->isOpened) {
        PopupManager::closed.connectOnce([showLater](Popup*) { showLater(); });
    } else if (GameScene::isWorldChanging) {
        GameScene::worldChanged.connectOnce([showLater](int, int) { showLater(); });
    } else {
        popup_->show();
    }
}

void AchievementsController::onPopupOpening() {
    // An offer already stands. Checking again would report the pack a second time and reopen the
    // popup from its own opening.
    if (claimButton_->visible()) return;
    for (int pack = 0; pack <= packsClaimed(); ++pack) checkClaimAvailable(packName(pack));
}

// Undoes enterClaimMode once the next world has been reached.
void AchievementsController::restoreBottom() {
    claimMode_ = false;
    popup_->isDialog = false;
    bottomText_->setTexture(GameContext::atlas->getTexture("achievement_upgrade"));
    bottomText_->setVisible(true);
    // The texture was just set, so the text is centred again by its width; its height on the popup
    // stays.
    bottomText_->setXY(width / 2 - bottomText_->naturalWidth() / 2, bottomText_->y.get());
    claimButton_->setVisible(false);
    closeButton_->setVisible(true);
}

// The refusals come before the first change, so a false answer leaves records, count and counters
// untouched and the caller can offer the pack again.
bool AchievementsController::upgradeWorld(bool fromPack) {
    const int k = packsClaimed();
    if (GameScene::isClosingWorld || !GameScene::director || !WorldChange::isConfiguredWorld(k)) {
        core::Log::error(std::string("AchievementsController: world ") + std::to_string(k) +
                         " cannot close now (" + (fromPack ? "claimed pack" : "close-world item") +
                         "); nothing changes");
        return false;
    }
    // Affects active records; those already achieved or claimed keep their status.
    AchievementManager::failAll();
    Json& doc = GameContext::gameState;
    // From here on pack k + 1 is the current one, and checkClaimAvailable refuses pack k.
    doc["achievementsPacksClaimed"] = k + 1;
    for (const char* counter : {"mergeCount", "superPobboActivationCount", "presentsOpenedCount"})
        doc[counter] = 0;

    const core::Handle<AchievementsController> me(this);
    const core::Handle<engine::Entity> entity = owner() ? owner()->handle() : core::Handle<engine::Entity>();
    // The close's own arrival; a world change that ends while the world still closes is not it.
    auto link = std::make_shared<core::SignalConnection>();
    *link = GameScene::worldChanged.connect([me, entity, k, link](int, int) {
        if (GameScene::isClosingWorld) return;
        link->dispose();
        if (!me) return;
        me->restoreBottom();
        // After the last configured pack there is no new achievement to show, so no toast is
        // scheduled.
        if (me->addPack(k + 1) == 0) return;
        engine::Engine::current().timers().delayedCall(NEW_PACK_TOAST_DELAY, entity, [me, k] {
            if (!me) return;
            if (Achievement* top = me->getTopAchievement(k + 1))
                NotificationController::showNewAchievements(top->id);
        });
    });
    // Comes after the connection above, so the arrival is heard even if it is announced before
    // closeWorld returns.
    GameScene::closeWorld(k);
    return true;
}

// _items keeps the order of the configuration within a pack, so the first match is the pack's top
// row. Null when the pack has no rows.
Achievement* AchievementsController::getTopAchievement(int packIndex) const {
    const std::string category = packName(packIndex);
    for (AchievementItem* item : _items)
        if (item->category() == category) return item->achievement;
    return nullptr;
}

void AchievementsController::goToAchievement(const std::string& id) {
    // Searches from the newest row back, so for a repeated id it picks the latest one, as the
    // manager's map does.
    for (auto it = _items.rbegin(); it != _items.rend(); ++it) {
        if ((*it)->id() != id) continue;
        // Leaves a gap of a tenth of px(200) above the row: if px(200) is 200, a row at 970 asks
        // for 750 and shows 20 below the band's top.
        scrollTo((*it)->y.get() - 1.1 * px(200));
        return;
    }
}

// The list may scroll until about three row heights remain above the locked row's top. With rows
// 200 high and the locked row at 970, the limit is 970 - 600 = 370; if the locked row is hidden
// and 200 high, it is 170. Never below 0.
double AchievementsController::scrollerMaxY() const {
    if (_items.empty()) return 0;
    const double rowHeight = std::trunc(GameContext::atlas->getTexture("achievements_item_bg")->height());
    double max = locked_->y.get() - 3 * rowHeight;
    if (lockedHidden_) max -= locked_->naturalHeight();
    return std::max(0.0, max);
}

void AchievementsController::scrollTo(double offset) {
    // Callers may pass values outside the range, even negative ones; offset_ itself stays between
    // 0 and the limit.
    offset_ = std::clamp(offset, 0.0, scrollerMaxY());
    contentSprite_->anchorY = static_cast<float>(offset_);
    // Sent even when the offset has not changed, so listeners also hear of rows that were just
    // laid out.
    scrolled.emit(contentSprite_, band_);
    setScrollImagePos();
}

void AchievementsController::setScrollImagePos() {
    const double max = scrollerMaxY();
    // Nothing to scroll: the thumb is hidden, and the division by max below is avoided.
    if (max <= 0) {
        thumb_->setVisible(false);
        return;
    }
    thumb_->setVisible(true);
    // Maps the offset linearly onto the thumb's track: with the track from 200 to 1200, an offset
    // at half the limit gives 0.5 * 1000 + 200 = 700.
    thumb_->y = static_cast<float>(offset_ / max * (thumbBottom_ - thumbTop_) + thumbTop_);
}

}  // namespace plimora
