/*
 * Builds one row of the achievements list and keeps it in step with its record. build() finds the
 * record, adds the parts as child entities and then connects the listeners, which draw on those
 * parts. After that the record's signals update text and fill and claim a reached achievement, the
 * popup's signals handle a status that changed or was reached earlier, and the scroll signal
 * decides whether the fill is kept up to date. The part pointers refer to sprites that belong to
 * child entities, and they stay null in a row without a record.
 */
#include "game/AchievementItem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "additions/FontPlus.h"
#include "additions/Helpers.h"
#include "additions/PngSequenceImageSprite.h"
#include "common/Popup.h"
#include "core/Log.h"
#include "engine/Disposer.h"
#include "engine/Entity.h"
#include "engine/FillSprite.h"
#include "engine/TextSprite.h"
#include "game/Achievement.h"
#include "game/AchievementManager.h"
#include "game/AchievementsController.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/StoreAppGames.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

namespace {

using Json = platform::Json;

constexpr int TROPHY_FRAMES_PER_SEC = 15;
constexpr const char* TROPHY = "achievement_anim";
constexpr const char* TROPHY_LAST_FRAME = "achievement_anim11";

// A missing or non-string member reads as an empty string.
std::string text(const Json& entry, const char* key) {
    const Json& value = ConfigValue::member(entry, key);
    return value.is_string() ? value.get<std::string>() : std::string();
}

// 3, 12.5: as short as the number allows.
std::string plainNumber(double n) {
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 prints as 0.3. From 1e15 up the
    // output turns to exponent form, and 32 bytes hold the longest result.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15g", n);
    return buffer;
}

// Hands the new entity to the parent and returns its sprite. The reference stays good after the
// move, since only the pointer to the entity changes hands, but it lasts no longer than that
// child.
template <typename S, typename... Args>
S& addPart(engine::Entity& parent, const char* name, Args&&... args) {
    auto entity = engine::Entity::create(name);
    auto& sprite = entity->emplace<S>(std::forward<Args>(args)...);
    sprite.setPointerEnabled(false);
    parent.addChild(std::move(entity));
    return sprite;
}

}  // namespace

AchievementItem& AchievementItem::build(engine::Entity& entity, AchievementsController& controller,
                                        const Json& data) {
    auto& item = entity.emplace<AchievementItem>(controller, data);
    item.achievement = AchievementManager::instance ? AchievementManager::instance->get(item.id_) : nullptr;
    if (!item.achievement) {
        core::Log::error("AchievementItem: achievement \"" + item.id_ +
                         "\" is not registered; its row stays empty");
        return item;
    }
    item.buildParts(entity);
    item.connectListeners(entity);
    return item;
}

// id_ is read from data, not from entry, which has been moved from by then; this relies on data
// being declared before id_.
AchievementItem::AchievementItem(AchievementsController& controller, Json entry)
    : engine::ImageSprite(GameContext::atlas->getTexture("achievements_item_bg")),
      data(std::move(entry)),
      achievementsController(&controller),
      id_(text(data, "id")) {}

const std::string& AchievementItem::id() const { return id_; }

std::string AchievementItem::category() const { return text(data, "category"); }

void AchievementItem::buildParts(engine::Entity& self) {
    auto& atlas = *GameContext::atlas;
    const std::string iconName = text(data, "icon");
    auto& icon = addPart<engine::ImageSprite>(self, "achievement_icon", atlas.getTexture(iconName, false));
    if (!icon.texture())
        core::Log::error("AchievementItem: icon \"" + iconName + "\" of achievement \"" + id_ +
                         "\" is not in the atlas; the row shows none");
    icon.centerAnchor().setXY(px(116), px(144));
    auto& frame = addPart<engine::ImageSprite>(self, "achievement_icon_frame",
                                               atlas.getTexture("achievements_icon_overlay"));
    frame.centerAnchor().setXY(px(116), px(144));

    auto& title = addPart<engine::TextSprite>(self, "achievement_title", GameContext::fontRobotoBlack,
                                              text(data, "name"));
    title.setWrapWidth(px(650));
    title.setXY(px(230), px(20));
    auto& description =
        addPart<engine::TextSprite>(self, "achievement_description",
                                    GameContext::newFontRobotoBoldItemDescription, text(data, "description"));
    description.setWrapWidth(px(500));
    description.setXY(px(230), px(90));

    // Built by hand, not with addPart(), because the entity itself is needed: the fill becomes a
    // child of the bar and so moves with it.
    auto barEntity = engine::Entity::create("achievement_bar");
    auto& bar = barEntity->emplace<engine::ImageSprite>(atlas.getTexture("achievements_progress_bg"));
    bar.setPointerEnabled(false);
    bar.setXY(px(220), px(210));
    bar_ = &bar;
    fill_ = &addPart<engine::ImageSprite>(*barEntity, "achievement_bar_fill",
                                          atlas.getTexture("achievements_progress_fill"));
    self.addChild(std::move(barEntity));

    auto& progress =
        addPart<engine::TextSprite>(self, "achievement_progress", GameContext::newFontRobotoBoldProgress);
    progress.setAlign(engine::TextAlign::Center);
    progress.centerAnchor();
    // The text is a child of the row, not of the bar, so the bar's own position has to be added to
    // half its size.
    progress.setXY(bar.x.get() + bar.naturalWidth() / 2, bar.y.get() + bar.naturalHeight() / 2 - px(6));
    progressText_ = &progress;
}

void AchievementItem::connectListeners(engine::Entity& self) {
    auto& disposer = engine::Disposer::of(self);
    disposer.connect(achievement->updated,
                     [this](double progress, double target) { onAchievementUpdated(progress, target); });
    disposer.connect(achievementsController->scrolled, [this](engine::Sprite* content, engine::Rect band) {
        onAchievementMenuScrolled(content, band);
    });

    const std::string googleId = text(data, "google_id");
    // A record already claimed or failed gets its look here, and the row skips the popup and
    // status listeners below; the two connections above stay.
    switch (achievement->status()) {
        case AchievementStatus::claimed:
            showClaimed();
            showOverlay();
            StoreAppGames::unlockAchievement(googleId);
            return;
        case AchievementStatus::failed:
            showOverlay();
            return;
        default:
            break;
    }
    StoreAppGames::revealAchievement(googleId);
    Popup* popup = achievementsController->popup();
    if (popup) {
        disposer.connect(popup->opening, [this, popup](Popup*) {
            // Runs at each opening. A record claimed since the row was built shows its resting
            // trophy during this visit and gets the veil when the popup closes; at later openings
            // the veil exists and both calls return at once.
            if (achievement->status() == AchievementStatus::claimed) {
                showClaimed();
                // The row may be disposed before the popup closes, so the handle is tested before
                // `this` is used.
                const core::Handle<engine::Entity> row = owner()->handle();
                engine::Disposer::of(*owner())
                    .connect(popup->closed,
                             [this, row](Popup*) {
                                 if (row) showOverlay();
                             })
                    .once();
            } else if (achievement->status() == AchievementStatus::failed) {
                showOverlay();
            }
        });
        // Covers a record that was already achieved when the row was built, for which no status
        // change arrives. claim() ends that status, so the next opening does not add another
        // trophy.
        disposer.connect(popup->opened, [this](Popup*) {
            if (achievement->status() != AchievementStatus::achieved) return;
            achievement->claim();
            showAchieved();
        });
    }
    disposer.connect(achievement->changedStatus, [this, googleId](AchievementStatus status, Achievement*) {
        if (status != AchievementStatus::achieved) return;
        StoreAppGames::unlockAchievement(googleId);
        // claim() emits changedStatus again from within this call, now with claimed, and the test
        // above turns that one away.
        achievement->claim();
        showAchieved();
    });
}

// Adds a trophy on every call without looking for an earlier one. showClaimed() tests trophy_
// first, and the listeners call this only for a status of achieved, which they have just ended
// with claim().
void AchievementItem::showAchieved() {
    engine::Entity* self = owner();
    if (!self) return;
    auto entity = engine::Entity::create("achievement_trophy");
    auto& trophy =
        entity->emplace<PngSequenceImageSprite>(TROPHY, 1, TROPHY_FRAMES_PER_SEC, GameContext::atlas);
    trophy.setPointerEnabled(false);
    trophy.centerAnchor().setXY(naturalWidth() - px(120), px(100));
    trophy_ = &trophy;
    self->addChild(std::move(entity));
    // The veil stays over everything.
    if (veil_) self->addChild(self->removeChild(*veil_->owner()));
}

void AchievementItem::showClaimed() {
    // A veiled row is left as it is. The trophy is tested twice below because showAchieved() adds
    // none when the row has no owner entity.
    if (veil_) return;
    if (!trophy_) showAchieved();
    if (!trophy_) return;
    trophy_->plays = 0;
    trophy_->setTexture(GameContext::atlas->getTexture(TROPHY_LAST_FRAME));
}

void AchievementItem::showOverlay() {
    engine::Entity* self = owner();
    // One veil at most: two layers at 0.5 would hide three quarters of the row instead of half.
    if (veil_ || !self) return;
    veil_ = &addPart<engine::FillSprite>(*self, "achievement_veil", engine::Color{255, 255, 255, 255},
                                         naturalWidth(), naturalHeight());
    veil_->setAlpha(0.5f);
}

void AchievementItem::onAchievementUpdated(double progress, double target) {
    if (!progressText_) return;
    const std::string displayType = text(data, "display_type");
    std::string shown;
    if (displayType == "time") {
        shown = Helpers::getClockString(progress) + " / " + Helpers::getClockString(target);
    } else if (displayType == "short") {
        shown = Helpers::formatNumber(progress) + " / " + Helpers::formatNumber(target);
    } else {
        shown = plainNumber(progress) + " / " + plainNumber(target);
    }
    progressText_->setText(std::move(shown));
    // Centred again after each change, since the new text can have another size.
    progressText_->centerAnchor();
    // The clip doubles as a mark that the row is in view: without one, only the text is updated.
    if (fill_ && fill_->clip() && bar_) {
        // Progress 50 of 200 gives 0.25, a quarter of the bar's width. A target of 0 or less
        // counts as full and avoids the division.
        const double share = target > 0 ? std::clamp(progress / target, 0.0, 1.0) : 1.0;
        engine::Rect clip = *fill_->clip();
        clip.width = static_cast<float>(bar_->naturalWidth() * share);
        fill_->setClip(clip);
    }
}

void AchievementItem::onAchievementMenuScrolled(engine::Sprite* listContent, engine::Rect band) {
    engine::Entity* self = owner();
    if (!self || !self->parent() || !fill_ || !bar_ || !achievement) return;
    const float offset = listContent ? listContent->anchorY.get() : 0;
    // The bar's top measured from the top of the visible band. Row 900, bar 210, offset 800 and
    // band.y 100 give 210; a fill 40 high then ends at 250, in view for a band 600 high. Touching
    // an edge counts as in view.
    const float top = y.get() + bar_->y.get() - offset - band.y;
    const float bottom = top + fill_->naturalHeight();
    if (bottom >= 0 && top <= band.height) {
        // A row that stays in view has had its fill kept current by the updates, so scrolling on
        // needs no work.
        if (fill_->clip()) return;
        // The clip has to exist before the call below, which leaves a fill without one alone; that
        // call then cuts the full width to the progress. The clip reaches px(10) past the bar
        // above and below.
        fill_->setClip(engine::Rect{0, -px(10), bar_->naturalWidth(), bar_->naturalHeight() + px(20)});
        onAchievementUpdated(achievement->progress(), achievement->target);
    } else {
        fill_->setClip(std::nullopt);
    }
}

}  // namespace plimora
