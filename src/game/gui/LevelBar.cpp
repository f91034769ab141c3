/*
 * Draws the level number and a clipped fill, and turns each leveledUp signal into a popup that
 * pays out stars. onLeveledUp counts the level-up and calls buildPopup, which waits for world
 * changes and other popups by calling itself again later. The count and the player's sound
 * switches live in the file-wide silence record, not in the bar, so they outlast it. Whichever way
 * a level-up ends, levelUpPopupDone must run for it, since the sound comes back and the fill moves
 * again only when the count reaches zero.
 */
#include "game/gui/LevelBar.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "additions/FontPlus.h"
#include "additions/PngSequenceImageSprite.h"
#include "common/Popup.h"
#include "common/PopupAnimation.h"
#include "common/PopupManager.h"
#include "common/SmoothUpdater.h"
#include "core/Log.h"
#include "engine/Disposer.h"
#include "engine/Easing.h"
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/ImageSprite.h"
#include "engine/ObservableValue.h"
#include "engine/TextSprite.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/LevelStepper.h"
#include "game/Main.h"
#include "game/Resources.h"
#include "game/SuperCreature.h"
#include "game/TopBar.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

namespace {

using Json = platform::Json;
using engine::Easing;

// Logs a missing picture by name and still returns the null texture, so the caller decides nothing
// and the log tells which name failed.
engine::TexturePtr picture(const std::string& name) {
    auto texture = GameContext::atlas ? GameContext::atlas->getTexture(name, false) : nullptr;
    if (!texture) core::Log::error("level bar: no picture \"" + name + "\" in the main atlas");
    return texture;
}

// A missing or non-string member gives an empty string, which buildPopup reads as "no reward".
std::string textOf(const Json& record, const char* key) {
    const Json& v = ConfigValue::member(record, key);
    return v.is_string() ? v.get<std::string>() : std::string();
}

bool documentSwitch(const char* key) {
    return ConfigValue::isTrue(ConfigValue::member(GameContext::gameState, key));
}

// Level-ups whose popup has not closed yet, the switches the player had before the first of them, and
// the saves' adjustment that keeps those switches while the popups silence the game.
struct Silence {
    // Raised in onLeveledUp, before the popup is built, and lowered in levelUpPopupDone. Three
    // quick level-ups make it 3, and the sound returns at the third close.
    int pending = 0;
    // Set only while the game is silenced; an empty value means there is nothing to restore.
    std::optional<std::pair<bool, bool>> player;
    core::ScopedConnection keepPlayerSwitches;
};
Silence silence;

// Records the switches for the first popup of a row only. A second recording would read the
// already silenced document and store false for both, so the player's choice would be lost.
void silenceForLevelUp() {
    if (!silence.player) {
        silence.player = std::pair{documentSwitch("isMusicOn"), documentSwitch("isSfxOn")};
        // A save made during a popup would otherwise write the silenced switches. This hook puts
        // the recorded ones into the saved document instead.
        silence.keepPlayerSwitches = GameContext::prepareSavedState.connect([](Json& doc) {
            if (!silence.player || !doc.is_object()) return;
            doc["isMusicOn"] = silence.player->first;
            doc["isSfxOn"] = silence.player->second;
        });
    }
    // Through the top bar's own switches, so that the music fades.
    TopBar::toggleMusic(false);
    TopBar::toggleSfx(false);
}

// Ends one level-up. With two pending, the first call leaves 1 and returns with the game still
// silent; the second reaches 0 and restores both switches.
void levelUpPopupDone() {
    // showPopup opens a popup without counting it, so the count is held at zero here rather than
    // going negative.
    silence.pending = std::max(0, silence.pending - 1);
    if (silence.pending > 0 || !silence.player) return;
    // Copied first, because the reset on the next line empties the optional that the restoring
    // calls need.
    const auto player = *silence.player;
    silence.player.reset();
    silence.keepPlayerSwitches.dispose();
    TopBar::toggleMusic(player.first);
    TopBar::toggleSfx(player.second);
}

// Hands the child over to the parent and returns it by reference, so callers can keep using it
// after the move. An entity without a sprite is added but not placed.
engine::Entity& addChildAt(engine::Entity& parent, engine::EntityPtr child, float x, float y) {
    engine::Entity& e = parent.addChild(std::move(child));
    if (auto* s = e.sprite()) s->setXY(x, y);
    return e;
}

engine::EntityPtr imageEntity(const char* name, const std::string& pictureName) {
    auto e = engine::Entity::create(name);
    e->emplace<engine::ImageSprite>(picture(pictureName)).centerAnchor();
    return e;
}

engine::EntityPtr textEntity(const char* name, const std::shared_ptr<FontPlus>& font,
                             const std::string& text) {
    auto e = engine::Entity::create(name);
    auto& t = e->emplace<engine::TextSprite>(font, text);
    t.centerAnchor();
    return e;
}

// If the frames can't be loaded, a plain sprite takes their place. Callers use sprite() on the
// result unchecked, and playOnce copes with the missing sequence.
engine::EntityPtr sequenceEntity(const char* name, const char* frames) {
    auto e = engine::Entity::create(name);
    try {
        e->emplace<PngSequenceImageSprite>(frames, 0, 15).centerAnchor();
    } catch (const std::exception& error) {
        core::Log::error(std::string("level-up popup: ") + error.what());
        e->emplace<engine::Sprite>();
    }
    return e;
}

// Plays a frame sequence once and rests on its last frame.
void playOnce(engine::Entity* entity, std::function<void()> done = {}) {
    // Without an entity or a sequence, done runs at once. The steps chained to it, such as showing
    // the reward after the lock, must still happen when there is nothing to play.
    auto* seq = entity ? entity->get<PngSequenceImageSprite>() : nullptr;
    if (!seq) {
        if (done) done();
        return;
    }
    // Connected before playing starts, so the finish can't be missed, and only for one run.
    if (done) seq->onPlaysFinish.connect(std::move(done)).once();
    seq->playMovie();
}

}  // namespace

// Finds the fill's tip from the bar's right edge. A full bar gives 100 units left of that edge, an
// empty one 430, and a quarter full one 100 + 330 * 0.75 = 347.5, each times the size multiplier.
engine::Vec2 LevelBar::experienceTarget() {
    const LevelBar* bar = GameScene::levelBar;
    if (!bar)
        return {static_cast<float>(Consts::WIDTH) * 0.5f,
                static_cast<float>(Consts::HEIGHT) - static_cast<float>(Consts::BOTTOMBAR_HEIGHT) / 2};
    // The bar is anchored at its bottom-right corner.
    const auto sm = static_cast<float>(Consts::SIZE_MULTIPLIER);
    // Despite its name, experienceNeeded is used here and in fillBar as the filled fraction, where
    // 1 is a full level.
    const auto progress = static_cast<float>(std::clamp(LevelStepper::experienceNeeded(), 0.0, 1.0));
    return engine::Vec2{bar->x.get() - 100 * sm - 330 * sm * (1 - progress),
                        bar->y.get() - bar->naturalHeight() * 0.5f};
}

LevelBar& LevelBar::build(engine::Entity& entity) { return entity.emplace<LevelBar>(); }

LevelBar::LevelBar() : Button(picture("Level_progress_bg")) {}

LevelBar::~LevelBar() = default;

// Returns a reference to the live record, so its content turns empty once the last pending popup
// is done.
const std::optional<std::pair<bool, bool>>& LevelBar::playerSoundSettings() { return silence.player; }

void LevelBar::reset() { silence = {}; }

// Drops the fraction, so 12.9 stars give 12. Zero, negative and non-finite values give 0, and the
// cap of 1e9 keeps the conversion within the range of int.
int LevelBar::rewardStarsOf(const Json& record) {
    const double stars = ConfigValue::number(record, "rewardStars", 0);
    if (!std::isfinite(stars) || stars <= 0) return 0;
    return static_cast<int>(std::min(stars, 1e9));
}

void LevelBar::onStart() {
    // The button's own start is left out on purpose: the bar has no press behaviour.
    setAnchor(naturalWidth(), naturalHeight());
    // The anchor is the bottom-right corner, so x is the layout's right edge and only x has to
    // follow a change of width.
    setXY(static_cast<float>(Consts::WIDTH), px(406));
    engine::Entity& self = *owner();
    // The handler holds a bare this, so it is tied to the entity's disposer instead of being left
    // connected on its own.
    engine::Disposer::of(self).connect(Main::widthChanged,
                                       [this](int) { x = static_cast<float>(Consts::WIDTH); });
    const float w = naturalWidth(), h = naturalHeight();

    // The track also sets the size of the clip window below, so both must keep the same position.
    _levelProgressBarFillSpaceImage = &self.addChild(engine::Entity::create("level_bar_track"))
                                           .emplace<engine::ImageSprite>(picture("Progress_bar_bg"));
    _levelProgressBarFillSpaceImage->setXY(0.087f * w, h / 2);
    engine::Entity& window = self.addChild(engine::Entity::create("level_bar_clip"));
    auto& clip = window.emplace<engine::Sprite>();
    clip.setXY(0.087f * w, h / 2);
    clip.setClip(engine::Rect{0, 0, _levelProgressBarFillSpaceImage->naturalWidth(),
                              _levelProgressBarFillSpaceImage->naturalHeight()});
    // A child of the clip window, so its x is relative to the window and whatever lies left of 0
    // is cut off.
    _levelProgressBarFillImage = &window.addChild(engine::Entity::create("level_bar_fill"))
                                      .emplace<engine::ImageSprite>(picture("Level_progress_fill"));
    // Starts one full width to the left, which is an empty bar; the fillBar call at the end of
    // onStart then slides it to the stored progress.
    _levelProgressBarFillImage->setXY(-_levelProgressBarFillImage->naturalWidth(), 0);

    levelProgressBarText = &self.addChild(engine::Entity::create("level_bar_number"))
                                .emplace<engine::TextSprite>(GameContext::fontLuckiestGuyLevelNumbers);
    levelProgressBarText->setAlign(engine::TextAlign::Left);
    // Indices count from 0 and shown levels from 1, so index 0 reads "1".
    setLevelText(LevelStepper::currentIndex() + 1);

    engine::Disposer::of(self).connect(LevelStepper::leveledUp, [this](int index) { onLeveledUp(index); });
    fillBar(LevelStepper::experienceNeeded());
}

void LevelBar::onUpdate(float dt) {
    // Deliberately past the button's own update: the bar takes no presses.
    engine::ImageSprite::onUpdate(dt);  // NOLINT(bugprone-parent-virtual-call)
}

// Does nothing until onStart has made the label. The text is centred again after each change,
// because a wider number such as 10 after 9 moves the middle.
void LevelBar::setLevelText(int level) {
    if (!levelProgressBarText) return;
    levelProgressBarText->setText(std::to_string(level));
    levelProgressBarText->centerAnchor();
    levelProgressBarText->setXY(px(425), px(45));
}

// Leaves the fill alone during a level-up; the close of the last popup refills it from the
// progress of that moment.
void LevelBar::updateBar() {
    if (!isLevelingUp) fillBar(LevelStepper::experienceNeeded());
}

// Slides the fill rather than scaling it. Progress 0.25 puts x at -0.75 of its width, so the right
// quarter shows at the start of the track. Values above 1 show a full bar, and NaN or infinity an
// empty one.
void LevelBar::fillBar(double progress, float seconds) {
    if (!_levelProgressBarFillImage) return;
    const double p = std::isfinite(progress) ? progress : 0;
    const float to =
        -static_cast<float>(std::clamp(1 - p, 0.0, 1.0)) * _levelProgressBarFillImage->naturalWidth();
    _levelProgressBarFillImage->x.animateTo(to, seconds, &Easing::sineInOut);
}

// The count goes up before buildPopup, which may finish the level-up at once when there is no
// popup manager. The reward comes from the level just completed, hence previous(): reaching index
// 3 shows level 4 with the record before it.
void LevelBar::onLeveledUp(int newLevelIndex) {
    isLevelingUp = true;
    ++silence.pending;
    const Json* previous = LevelStepper::previous();
    buildPopup(newLevelIndex + 1, previous ? *previous : Json::object());
}

// Unlike onLeveledUp, it neither marks the bar as levelling up nor raises the pending count.
void LevelBar::showPopup(int level) {
    const Json* previous = LevelStepper::previous();
    buildPopup(level, previous ? *previous : Json::object());
}

// Every branch returns an entity that has a sprite, which buildPopup relies on when it sets the
// picture's alpha.
engine::EntityPtr LevelBar::getRewardSprite(const Json& record) {
    const std::string type = textOf(record, "rewardType");
    if (type == "getSuperPobbo") {
        // The creature's id is the first entry of rewardParams; anything but a string gives an
        // empty id.
        const std::string id =
            ConfigValue::at(ConfigValue::member(record, "rewardParams"), 0).is_string()
                ? ConfigValue::at(ConfigValue::member(record, "rewardParams"), 0).get<std::string>()
                : std::string();
        const SuperCreature* creature = SuperCreature::get(id);
        auto e = engine::Entity::create("reward");
        if (!creature) {
            core::Log::error("level-up popup: no super creature \"" + id + "\" for the reward picture");
            e->emplace<engine::Sprite>();
            return e;
        }
        auto& image = e->emplace<engine::ImageSprite>(picture(creature->image()));
        image.centerAnchor();
        const float longer = std::max(image.naturalWidth(), image.naturalHeight());
        // Fits the longer side to px(175) and keeps the proportions. If px(175) were 175, a 350 by
        // 200 picture would get scale 0.5 and show at 175 by 100. An empty picture keeps its
        // scale, which avoids a division by zero.
        if (longer > 0) image.setScale(px(175) / longer);
        return e;
    }
    if (type == "getSuperPobboCooldown" || type == "getSuperPobboDuration") {
        auto e = imageEntity("reward", "Store_egg_half");
        e->sprite()->setScale(0.75f);
        return e;
    }
    // Other reward types get an invisible placeholder, so the popup shows their text alone.
    auto e = engine::Entity::create("reward");
    e->emplace<engine::Sprite>();
    return e;
}

// ---- the level-up popup

void LevelBar::buildPopup(int level, const Json& recordNow) {
    // The retry keeps a copy: a later level-up or a new table must not change what this popup shows.
    const Json& record = recordNow;
    // The popup and its waiting can outlast the bar, so later callbacks go through this handle
    // rather than through this.
    const core::Handle<engine::Component> self(this);
    auto retry = [self, level, record] {
        if (auto* c = self.get()) return static_cast<LevelBar*>(c)->buildPopup(level, record);
        // The bar went with its scene before the popup could show: the reward is still the player's.
        Resources::credit(Resources::Currency::Stars, rewardStarsOf(record));
        // The level-up was counted when it was reported, so it must be counted off here too, or
        // the game would stay silent.
        levelUpPopupDone();
    };
    // Each wait listens for one signal and then starts again from the top, so both conditions are
    // tested anew. A popup that waited for the world change may still have to wait for another
    // popup.
    if (GameScene::isWorldChanging) {
        GameScene::worldChanged.connect([retry](int, int) { retry(); }).once();
        return;
    }
    if (!PopupManager::current().empty()) {
        PopupManager::closed.connect([retry](Popup*) { retry(); }).once();
        return;
    }
    auto* manager = PopupManager::instance();
    if (!manager) {
        core::Log::error("level-up popup: no popup manager; the reward stars are credited at once");
        Resources::credit(Resources::Currency::Stars, rewardStarsOf(record));
        // Must come before pending is read below, so that this level-up no longer counts and the
        // last one can release the bar.
        levelUpPopupDone();
        setLevelText(level);
        isLevelingUp = silence.pending > 0;
        if (!isLevelingUp) fillBar(LevelStepper::experienceNeeded(), FILL_AFTER_POPUP_SECONDS);
        return;
    }

    // From the second popup in a row on, the document's switch is the silenced one.
    const bool musicWasOn = silence.player ? silence.player->first : documentSwitch("isMusicOn");
    // Comes after musicWasOn is read, because from here on the document says the music is off.
    silenceForLevelUp();
    if (musicWasOn)
        if (auto* ctx = GameContext::current()) ctx->playSound("level_up", true, true);

    // An empty type selects the smaller layout, without picture, text or lock; the stars are paid
    // either way.
    const std::string rewardType = textOf(record, "rewardType");
    const bool hasReward = !rewardType.empty();
    const int stars = rewardStarsOf(record);

    auto popupEntity = engine::Entity::create("level_popup");
    popupEntity->emplace<engine::Sprite>();
    auto& popup =
        popupEntity->emplace<Popup>("level", &PopupAnimation::elasticIn, &PopupAnimation::backOut, true);
    auto& bgEntity = popupEntity->addChild(engine::Entity::create("level_up_popup_bg"));
    auto& bg = bgEntity.emplace<engine::ImageSprite>(picture("level_up_popup_bg"));
    bg.centerAnchor();
    const float bw = bg.naturalWidth();
    // The reward box stands below the flower, and the stars row below it on the taller info panel, so
    // that neither the flower nor the panel's edge meets a text.
    const engine::Rect box{px(40), px(430), px(460), px(185)};

    addChildAt(bgEntity, imageEntity("info", hasReward ? "level_up_popup_info" : "level_up_no_spobbo_popup"),
               bw / 2, hasReward ? px(580) : px(540));
    addChildAt(bgEntity,
               textEntity("stars_number", GameContext::fontLuckiestGuyNumbers, std::to_string(stars)),
               px(380), hasReward ? px(700) : px(540));
    addChildAt(bgEntity,
               textEntity("level_number", GameContext::fontLuckiestGuyNumbers, std::to_string(level)), bw / 2,
               px(200));
    engine::Sprite* rewardPicture = nullptr;
    engine::TextSprite* rewardText = nullptr;
    engine::Entity* lock = nullptr;
    if (hasReward) {
        rewardPicture =
            addChildAt(bgEntity, getRewardSprite(record), box.x + 0.3f * box.width, box.y + 0.5f * box.height)
                .sprite();
        // Picture and text start invisible and fade in once the lock animation has finished.
        rewardPicture->setAlpha(0);
        auto textE = engine::Entity::create("reward_text");
        rewardText =
            &textE->emplace<engine::TextSprite>(GameContext::fontLuckiestGuyLevelText, std::string());
        // In the room right of the picture, which is 175 px at its longer side: over it, it was hidden.
        const float textLeft = box.x + 0.3f * box.width + px(175) / 2 + px(10);
        const float textRight = box.x + box.width - px(10);
        // In design pixels the picture's centre is at 40 + 0.3 * 460 = 178, so the text runs from
        // 178 + 87.5 + 10 = 275.5 to 490 and wraps at 214.5.
        rewardText->setWrapWidth(textRight - textLeft);
        rewardText->setAlign(engine::TextAlign::Center);
        rewardText->setText(textOf(record, "rewardText"));
        // Measured only after the wrap width and the text are set, because anchor and height
        // depend on the wrapped lines.
        rewardText->setAnchor(rewardText->naturalWidth() / 2, 0);
        rewardText->setXY((textLeft + textRight) / 2,
                          box.y + 0.5f * box.height - rewardText->naturalHeight() / 2);
        rewardText->setAlpha(0);
        bgEntity.addChild(std::move(textE));
        lock =
            &addChildAt(bgEntity, sequenceEntity("lock", "lock_level_up"), bw / 2, box.y + 0.4f * box.height);
    } else {
        addChildAt(bgEntity, imageEntity("star", "star"), bw / 2 - px(110), px(520));
    }
    engine::Entity& flower = addChildAt(bgEntity, sequenceEntity("flower", "flower"), bw / 2, px(380));

    // Stars to add drive the smoothed count; what the count has not added yet is credited when the
    // popup goes, however early.
    struct Count {
        engine::ObservableInt toAdd{0};
        // Stars already credited. It only grows and never passes total.
        int added = 0;
        int total = 0;
        // Credits only the difference to what was paid before. With 4 of 10 added, a value of 7
        // credits 3, a later 6 credits nothing, and 12 is cut to 10 and credits the last 3.
        void creditUpTo(int value) {
            const int target = std::clamp(value, added, total);
            if (target == added) return;
            Resources::credit(Resources::Currency::Stars, target - added);
            added = target;
            if (GameScene::topBar) GameScene::topBar->updateText();
        }
    };
    // Shared, because the updater's handler, the disposer and the opening timer all use it after
    // this function has returned.
    auto count = std::make_shared<Count>();
    count->total = stars;
    auto& updater = popupEntity->emplace<SmoothUpdater>(1.5f, &Easing::cubeOut);
    updater.connectInt(count->toAdd);
    engine::Disposer& disposer = engine::Disposer::of(*popupEntity);
    // Rounds up, so the first star is paid as soon as the smoothed value leaves 0.
    disposer.connect(updater.changed(),
                     [count](float v, float) { count->creditUpTo(static_cast<int>(std::ceil(v))); });
    // Pays the rest when the popup's entity is disposed of. Closing at 6 of 10 credits 4 here;
    // after a finished count it credits nothing.
    disposer.add(std::function<void()>([count] { count->creditUpTo(count->total); }));

    // The signals and timers below may fire after parts of the popup are gone, so they hold
    // handles and test them instead of keeping pointers.
    const core::Handle<engine::Entity> popupHandle = popupEntity->handle();
    const core::Handle<engine::Entity> lockHandle = lock ? lock->handle() : core::Handle<engine::Entity>();
    const core::Handle<engine::Entity> flowerHandle = flower.handle();
    const core::Handle<engine::Entity> bgHandle = bgEntity.handle();
    const core::Handle<engine::Sprite> rewardHandle = rewardPicture;
    const core::Handle<engine::Sprite> rewardTextHandle = rewardText;

    popup.opened
        .connect([popupHandle, bgHandle, lockHandle, flowerHandle, rewardHandle, rewardTextHandle, count,
                  hasReward](Popup*) {
            engine::Entity* entity = popupHandle.get();
            engine::Entity* background = bgHandle.get();
            if (!entity || !background) return;
            auto* bgSprite = background->sprite();
            auto animation = sequenceEntity("Level_up_popup_pobbo", "Level_up_popup_pobbo");
            animation->sprite()->setXY(0, -bgSprite->naturalHeight() / 2 - px(80));
            animation->sprite()->setPointerEnabled(false);
            // Taken before the entity is moved into the popup, since the owning pointer is empty
            // afterwards.
            engine::Entity* animationEntity = animation.get();
            // Below the background: the background comes off and goes back on after the animation.
            auto taken = entity->removeChild(*background);
            entity->addChild(std::move(animation));
            entity->addChild(std::move(taken));
            playOnce(animationEntity);
            playOnce(flowerHandle.get());

            // With a reward, the lock starts after 400 ms, and when it has played, it fades out
            // while picture and text fade in. The star count runs on its own timer and doesn't
            // wait for the lock.
            auto& timers = engine::Engine::current().timers();
            if (hasReward)
                timers.delayedCall(core::Milliseconds(400), popupHandle,
                                   [popupHandle, lockHandle, rewardHandle, rewardTextHandle] {
                                       playOnce(lockHandle.get(),
                                                [popupHandle, lockHandle, rewardHandle, rewardTextHandle] {
                                                    engine::Engine::current().timers().delayedCall(
                                                        core::Milliseconds(10), popupHandle,
                                                        [lockHandle, rewardHandle, rewardTextHandle] {
                                                            if (auto* l = lockHandle.get())
                                                                l->sprite()->alpha.animateTo(0, 0.25f);
                                                            if (auto* r = rewardHandle.get())
                                                                r->alpha.animateTo(1, 0.25f);
                                                            if (auto* t = rewardTextHandle.get())
                                                                t->alpha.animateTo(1, 0.25f);
                                                        });
                                                });
                                   });
            timers.delayedCall(core::Milliseconds(1000), popupHandle, [popupHandle, count] {
                engine::Entity* e = popupHandle.get();
                auto* p = e ? e->get<Popup>() : nullptr;
                if (!p) return;
                // Starts the counting: the updater follows toAdd, and its changes reach creditUpTo
                // step by step.
                count->toAdd.set(count->total);
                p->isDialog = false;
                const core::Handle<engine::Component> popupRef(p);
                // Connected only now, so for the first second after opening a press on the popup's
                // sprite does not reach this close.
                engine::Disposer::of(*e).connect(e->sprite()->pointerDown,
                                                 [popupRef](const engine::PointerEvent&) {
                                                     if (auto* c = popupRef.get())
                                                         static_cast<Popup*>(c)->close();
                                                 });
            });
        })
        .once();

    popup.closed
        .connect([self, level](Popup*) {
            // Runs before the bar is looked up, so the sound returns even if the bar has gone, and
            // before pending is read for isLevelingUp.
            levelUpPopupDone();
            if (auto* c = self.get()) {
                auto* bar = static_cast<LevelBar*>(c);
                bar->setLevelText(level);
                // With more level-ups waiting, the bar stays put until the last of their popups.
                bar->isLevelingUp = silence.pending > 0;
                if (!bar->isLevelingUp)
                    bar->fillBar(LevelStepper::experienceNeeded(), FILL_AFTER_POPUP_SECONDS);
            }
        })
        .once();

    // Ownership passes to the manager here, so popupEntity is empty from now on and only shown and
    // the handles may be used.
    engine::Entity& shown = manager->adopt(std::move(popupEntity));
    manager->show(shown);
    // This time runs from show, not from opened. If the popup has gone by then, the handle is
    // empty and nothing happens.
    engine::Engine::current().timers().delayedCall(core::Milliseconds(AUTO_CLOSE_MS), shown.handle(),
                                                   [popupHandle] {
                                                       engine::Entity* e = popupHandle.get();
                                                       if (auto* p = e ? e->get<Popup>() : nullptr)
                                                           p->close();
                                                   });
}

}  // namespace plimora
