/*
 * Builds each toast completely when its event happens, then queues it; a repeating timer takes the
 * oldest one and puts it on the play scene's layer. The slide runs as a script on a child of the
 * toast and finishes in animationEnded, which frees the controller for the next tick. isAnimating
 * is the lock between these parts: it is set before any waiting and must be released on every way
 * out, or the queue stands still. The signals started, shown and ended are shared by all toasts,
 * so listeners compare the sprite they receive with their own.
 */
#include "game/NotificationController.h"

#include <cctype>
#include <memory>
#include <utility>

#include "additions/FontPlus.h"
#include "additions/PngSequenceImageSprite.h"
#include "common/Popup.h"
#include "common/PopupManager.h"
#include "core/Log.h"
#include "engine/ActionRunner.h"
#include "engine/AnimateTo.h"
#include "engine/CallFunction.h"
#include "engine/Delay.h"
#include "engine/Disposer.h"
#include "engine/Easing.h"
#include "engine/Engine.h"
#include "engine/ImageSprite.h"
#include "engine/Sequence.h"
#include "engine/TextSprite.h"
#include "game/AchievementsController.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/Wiki.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

namespace {

using Json = platform::Json;
using engine::Easing;

// The cast to unsigned char is required, since toupper is undefined for negative values. It works
// byte by byte, so in the default C locale letters outside ASCII stay as they are.
std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A null texture gives a null entity, which makeNewNotification accepts as a side without a
// picture.
engine::EntityPtr imageOf(const char* name, const engine::TexturePtr& texture) {
    if (!texture) return nullptr;
    auto entity = engine::Entity::create(name);
    entity->emplace<engine::ImageSprite>(texture).centerAnchor();
    return entity;
}

// Throws without the main atlas. The show methods queue a toast as their last step, so a throw
// here leaves the queue unchanged.
engine::TexturePtr mainPicture(const std::string& name) {
    if (!GameContext::atlas) throw std::runtime_error("NotificationController: the main atlas is not loaded");
    return GameContext::atlas->getTexture(name);
}

// A frame animation standing on its first frame until told to play; none when its frames are missing.
engine::EntityPtr animationOf(const char* frames) {
    try {
        auto entity = engine::Entity::create("notification_animation");
        entity->emplace<PngSequenceImageSprite>(frames, 0, 15).centerAnchor();
        return entity;
    } catch (const std::exception& error) {
        core::Log::error(std::string("NotificationController: ") + error.what());
        return nullptr;
    }
}

// Finds the animation by the name animationOf gives it, so the two strings must stay the same. A
// toast without the animation is left alone.
void playOnce(engine::Entity& toast) {
    if (auto* left = toast.findChild("notification_animation"))
        if (auto* sequence = left->get<PngSequenceImageSprite>()) sequence->playMovie();
}

void report(const Json& params) { GameContext::services.report("notification", params); }

void queue(engine::EntityPtr toast) {
    NotificationController::notifications.insert(NotificationController::notifications.begin(),
                                                 std::move(toast));
}

}  // namespace

// Both heights place the toast's centre: px(150) below the bottom edge while hidden, px(150) above
// it while shown. They are computed once, which holds across resizes because Consts::HEIGHT
// follows from the step, and Main keeps the step once the game is built. Each call adds another
// timer and another listener, so a second one needs a reset before it.
void NotificationController::init() {
    startY = static_cast<float>(Consts::HEIGHT) + px(150);
    targetY = static_cast<float>(Consts::HEIGHT) - px(150);
    polls_.push_back(
        engine::Engine::current().timers().repeating(core::Milliseconds(POLL_MS), [] { poll(); }));
    popupListeners_.emplace_back(PopupManager::opening.connect([](Popup*) { hideNotification(); }));
}

// While a toast waits for a popup or a world change, isAnimating is true but currentNotification
// is null; both tests then leave the matter to the connection in waiting_.
void NotificationController::poll() {
    // The toast went with a replaced play scene before it could end.
    if (isAnimating && currentNotification && !currentEntity_.get()) {
        // The script was a child of the lost toast, so animationEnded will not run for it. Without
        // this release isAnimating would stay true and nothing more would be shown. The signal
        // ended is not emitted on this path.
        currentNotification = nullptr;
        currentScript = nullptr;
        isAnimating = false;
    }
    if (notifications.empty() || isAnimating) return;
    showNextNotification();
}

// Relies on the worlds standing in rising order of their highest level. With bounds of 8, 16 and
// -1, level 12 passes over 8 and gives world 1, and level 20 gives world 2, because a negative or
// missing bound means no limit. If no world reaches the level the answer is 0.
int NotificationController::worldOfLevel(int level) {
    const Json& worlds = GameContext::gWorldsConfig();
    for (int w = 0; w < GameContext::get_maxWorld(); ++w) {
        const Json& top = ConfigValue::member(ConfigValue::at(worlds, w), "max_creature_level");
        const auto highest = ConfigValue::toNumber(top);
        // A world without an upper bound takes every level from its own on.
        if (!highest || *highest < 0 || *highest >= level) return w;
    }
    return 0;
}

// Child positions count from the background's top left corner, so the background comes first and
// its natural size drives the rest. Both side entities are taken over by the toast.
engine::EntityPtr NotificationController::makeNewNotification(const std::string& text, engine::EntityPtr left,
                                                              engine::EntityPtr right, bool special) {
    auto toast = engine::Entity::create("notification");
    auto& background = toast->emplace<engine::ImageSprite>(
        mainPicture(special ? "pobbo_unlocked_notify_bg" : "notifications_bg"));
    background.centerAnchor();
    const float w = background.naturalWidth();
    const float h = background.naturalHeight();
    if (left) {
        // The y the left picture already has is read as an offset from the middle: one set to
        // -px(122) ends at h / 2 - px(122). Its x is replaced, and the right picture below keeps
        // neither.
        if (auto* s = left->sprite()) s->setXY(px(110), h / 2 + (s->y.get()));
        toast->addChild(std::move(left));
    }
    if (!GameContext::fontLuckiestGuyNotification)
        throw std::runtime_error("NotificationController: no fonts");
    auto textEntity = engine::Entity::create("notification_text");
    auto& label =
        textEntity->emplace<engine::TextSprite>(GameContext::fontLuckiestGuyNotification, upper(text));
    label.setAlign(engine::TextAlign::Left);
    // With the anchor at the left edge and half the height, a shrunken label keeps its left edge
    // and its vertical middle.
    label.setAnchor(0, label.naturalHeight() / 2);
    label.setXY(px(215), h / 2 + px(10));
    // A long creature name would run under the right picture: the text shrinks to the room it has.
    const float room = w - px(215) - px(190);
    // For example, a label 700 wide with room for 595 is scaled by 0.85 in both directions.
    // Shorter text keeps its size, and the test for a positive room prevents a zero or negative
    // scale on a narrow background.
    if (label.naturalWidth() > room && room > 0) label.setScale(room / label.naturalWidth());
    toast->addChild(std::move(textEntity));
    if (right) {
        if (auto* s = right->sprite()) s->setXY(w - px(110), h / 2);
        toast->addChild(std::move(right));
    }
    return toast;
}

// The connection belongs to the toast's own Disposer and ends with the toast. The toast must
// already have a sprite, which makeNewNotification provides.
void NotificationController::onTapped(engine::Entity& toast, std::function<void()> onTap, bool firstTapOnly) {
    auto connection = engine::Disposer::of(toast).connect(
        toast.sprite()->pointerDown, [onTap = std::move(onTap)](const engine::PointerEvent&) { onTap(); });
    if (firstTapOnly) connection.once();
}

void NotificationController::showNewCreature(int level) {
    report(Json{{"action", "appeared"}, {"type", "new_creature"}, {"level", level}});
    const Json& entry = ConfigValue::at(GameContext::gCreaturesConfig(), level);
    const Json& name = ConfigValue::member(entry, "display_name");
    const Json& storeImage = ConfigValue::member(entry, "store_image");
    engine::EntityPtr left;
    const int world = worldOfLevel(level);
    const auto& atlases = GameContext::worlds;
    const auto index = static_cast<std::size_t>(world);
    // The index is checked because the list of world atlases may be shorter than the configured
    // worlds, and an entry may be empty while its pack is not loaded.
    if (storeImage.is_string() && index < atlases.size() && atlases[index]) {
        left = imageOf("notification_creature", atlases[index]->getTexture(storeImage.get<std::string>()));
    } else {
        core::Log::info("NotificationController: no picture of level " + std::to_string(level) +
                        " (its world's pack is not loaded); the toast goes without it");
    }
    // A level without a text name still gets its toast, with the headline alone.
    auto toast = makeNewNotification(
        "New Vedoro Unlocked:\n" + (name.is_string() ? name.get<std::string>() : ""), std::move(left),
        imageOf("notification_pedia", mainPicture("notification_pedia")), true);
    // The level is captured by value, as the tap comes long after this method has returned. Only
    // the first tap counts, so one toast reports one click at most; without a wiki the tap is
    // still reported but opens nothing.
    onTapped(
        *toast,
        [level] {
            report(Json{{"action", "clicked"}, {"type", "new_creature"}, {"level", level}});
            if (Wiki* wiki = GameScene::wiki()) {
                wiki->showCreature(level);
                wiki->popup->show();
            }
        },
        true);
    queue(std::move(toast));
}

void NotificationController::showAchievement(const std::string& achievementId) {
    report(Json{{"action", "appeared"}, {"type", "achievement_unlocked"}, {"achievement_id", achievementId}});
    // The offset has to be set before makeNewNotification, which adds it to the middle of the
    // background.
    auto star = animationOf("achievement_anim_star");
    // The star stands higher than the other toasts' pictures.
    if (star && star->sprite()) star->sprite()->setXY(0, -px(122));
    auto toast = makeNewNotification("Achievement\nUnlocked", std::move(star),
                                     imageOf("notification_trophy", mainPicture("notification_trophy")));
    // The sprite pointer serves only for comparison with the one the signals carry; the entity
    // itself is reached through the handle. Both are taken before the toast moves into the queue
    // and stay valid, since the move passes on ownership and not the entity.
    engine::Sprite* self = toast->sprite();
    auto& disposer = engine::Disposer::of(*toast);
    const core::Handle<engine::Entity> handle = toast->handle();
    // Sound and animation wait for the toast's turn, which may come long after it was queued: the
    // sound plays as the slide begins, the star once the toast has arrived.
    disposer.connect(started, [self](engine::Sprite* toastSprite) {
        if (toastSprite != self) return;
        if (auto* ctx = GameContext::current()) ctx->playSound("achievement_unlocked");
    });
    disposer.connect(shown, [self, handle](engine::Sprite* toastSprite) {
        if (toastSprite != self) return;
        if (auto* e = handle.get()) playOnce(*e);
    });
    // Unlike the creature toast, every tap while the toast is there reports a click and opens the
    // achievement again.
    onTapped(
        *toast,
        [achievementId] {
            report(Json{
                {"action", "clicked"}, {"type", "achievement_unlocked"}, {"achievement_id", achievementId}});
            AchievementsController::showAt(achievementId);
        },
        false);
    queue(std::move(toast));
}

void NotificationController::showNewAchievements(const std::string& firstAchievementId) {
    report(Json{{"action", "appeared"}, {"type", "achievement_available"}});
    auto toast = makeNewNotification("New Achievements\nare available!", animationOf("achievement_anim"),
                                     imageOf("notification_trophy", mainPicture("notification_trophy")));
    engine::Sprite* self = toast->sprite();
    const core::Handle<engine::Entity> handle = toast->handle();
    // The animation starts when the slide in is complete; until then it stands on its first frame.
    engine::Disposer::of(*toast).connect(shown, [self, handle](engine::Sprite* toastSprite) {
        if (toastSprite != self) return;
        if (auto* e = handle.get()) playOnce(*e);
    });
    onTapped(
        *toast,
        [firstAchievementId] {
            report(Json{{"action", "clicked"}, {"type", "achievement_available"}});
            AchievementsController::showAt(firstAchievementId);
        },
        false);
    queue(std::move(toast));
}

// Called by the poll, and again by the signal it waited for. Each call starts from the top, so a
// popup that is open when a world change ends is noticed too. isAnimating is set before the waits
// so that the poll does not start a second attempt meanwhile.
void NotificationController::showNextNotification() {
    isAnimating = true;
    if (GameScene::isWorldChanging) {
        waiting_ = GameScene::worldChanged.connectOnce([](int, int) { showNextNotification(); });
        return;
    }
    if (PopupManager::isShowingPopup()) {
        waiting_ = PopupManager::closed.connectOnce([](Popup*) { showNextNotification(); });
        return;
    }
    engine::Entity* layer = GameScene::notificationsEntity;
    if (!layer || notifications.empty()) {
        // No play scene to show it in: it waits for the next tick.
        isAnimating = false;
        return;
    }
    // The background sprite and the entity stay the same objects while ownership passes from the
    // queue to the layer, so the pointers taken here remain usable.
    engine::EntityPtr next = std::move(notifications.back());
    notifications.pop_back();
    engine::Sprite* toast = next->sprite();
    toast->centerAnchor();
    // The centre is read now and not when the toast was built, so a toast queued before a resize
    // still appears in the middle.
    toast->setXY(static_cast<float>(Consts::WIDTH_CENTER), startY);
    engine::Entity& entity = layer->addChild(std::move(next));
    currentNotification = toast;
    currentEntity_ = entity.handle();
    // Emitted after the current fields are set, so a listener already finds this toast as the
    // current one.
    started.emit(toast);

    // The runner lives on the toast itself, so nothing of the slide can outlive the toast it moves.
    auto runnerEntity = engine::Entity::create("notification_script");
    currentScript = &runnerEntity->emplace<engine::ActionRunner>();
    entity.addChild(std::move(runnerEntity));
    // The steps run one after another: in at 0.5 s, shown emitted, still until 4.5 s, out at 5.25
    // s, and animationEnded at 5.45 s. The next toast follows at the first poll after that.
    auto script = std::make_unique<engine::Sequence>();
    script->add(std::make_unique<engine::AnimateTo>(toast->y, targetY, SLIDE_IN_SECONDS, &Easing::sineOut));
    script->add(std::make_unique<engine::CallFunction>([toast] { shown.emit(toast); }));
    script->add(std::make_unique<engine::Delay>(SHOWN_SECONDS));
    script->add(std::make_unique<engine::AnimateTo>(toast->y, startY, SLIDE_OUT_SECONDS, &Easing::sineIn));
    script->add(std::make_unique<engine::Delay>(PAUSE_SECONDS));
    script->add(std::make_unique<engine::CallFunction>([] { animationEnded(); }));
    currentScript->run(std::move(script));
}

// Does nothing while no toast is on the screen, including while one waits for its turn.
void NotificationController::hideNotification() {
    if (!currentNotification || !currentScript || !currentEntity_.get()) return;
    engine::Sprite* toast = currentNotification;
    // This also drops the old script's closing call, so the new script must bring its own
    // animationEnded or the queue would stay locked. The slide starts from the toast's present
    // height; if it was still coming in, shown is not emitted for it.
    currentScript->stopAll();
    auto script = std::make_unique<engine::Sequence>();
    script->add(std::make_unique<engine::AnimateTo>(toast->y, startY, HIDE_SECONDS, &Easing::sineIn));
    script->add(std::make_unique<engine::CallFunction>([] { animationEnded(); }));
    currentScript->run(std::move(script));
}

// Called from within the script, whose runner is a child of the toast, so disposing the entity has
// to be the last step. The fields are copied and cleared before ended is emitted, so a listener
// finds the controller already free.
void NotificationController::animationEnded() {
    engine::Sprite* toast = currentNotification;
    engine::Entity* entity = currentEntity_.get();
    currentNotification = nullptr;
    currentScript = nullptr;
    currentEntity_ = {};
    isAnimating = false;
    // Told while the toast still exists, so a listener may look at it.
    if (toast) ended.emit(toast);
    if (entity) entity->dispose();
}

// The timers and the pending wait are cancelled along with the toasts, so nothing left over can
// call back into the cleared state. A toast on the screen is removed without emitting ended, and
// queued ones are destroyed together with their tap and signal connections.
void NotificationController::reset() {
    for (auto& timer : polls_) timer.cancel();
    polls_.clear();
    popupListeners_.clear();
    waiting_.dispose();
    if (auto* e = currentEntity_.get()) e->dispose();
    currentEntity_ = {};
    notifications.clear();
    isAnimating = false;
    currentNotification = nullptr;
    currentScript = nullptr;
    startY = targetY = 0;
}

}  // namespace plimora
