// The top bar's music and effect switches, its sound menu, the not-enough-stars opener and the
// screenshot share.
#include <memory>
#include <utility>
#include <vector>

#include "common/Button.h"
#include "common/Popup.h"
#include "common/PopupAnimation.h"
#include "common/PopupManager.h"
#include "common/Share.h"
#include "core/Log.h"
#include "engine/ActionRunner.h"
#include "engine/AnimateTo.h"
#include "engine/CallFunction.h"
#include "engine/Disposer.h"
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/FillSprite.h"
#include "engine/Sequence.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/PopUpComposer.h"
#include "game/PreloaderScene.h"
#include "game/RateMe.h"
#include "game/StoreHooks.h"
#include "game/TopBar.h"
#include "game/WaitPopup.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

namespace {

// A reference, not a copy: a write through it lands in the game-state document that
// GameContext::save() is called for.
platform::Json& state() { return GameContext::gameState; }

bool stateFlag(const char* key) { return ConfigValue::isTrue(ConfigValue::member(state(), key)); }

// Writes only into a JSON object. Without one the new value is dropped, so a caller that must show
// the outcome reads the flag back instead of trusting its own argument. Saving is left to the
// caller.
void setStateFlag(const char* key, bool on) {
    if (state().is_object()) state()[key] = on;
}

// Silent while there is no play scene, since the sound goes through the scene's context.
void playClick() {
    if (GameScene::ctx) GameScene::ctx->playSound("button_click");
}

// Three outcomes: a text is returned, an absent or null entry gives nullopt without a word, and
// another type, such as the number 5, is logged and also gives nullopt.
std::optional<std::string> configText(const char* key) {
    const auto& value = ConfigValue::member(GameContext::gConfig(), key);
    if (value.is_string()) return value.get<std::string>();
    if (!value.is_null())
        core::Log::error(std::string("TopBar: configuration \"") + key + "\" is " +
                         ConfigValue::describe(value) + ", not a text; the share's own text is used");
    return std::nullopt;
}

// A touchable, invisible area of the sound menu, centred at (x, y) of the background.
engine::Sprite& addTouchArea(engine::Entity& parent, const char* name, float x, float y) {
    auto entity = engine::Entity::create(name);
    auto& area = entity->emplace<engine::FillSprite>(engine::Color{255, 255, 255, 255}, px(820), px(210));
    // Alpha hides the area but leaves its pointer enabled, so it still takes presses.
    area.setAlpha(0);
    // Makes (x, y) the middle. The areas are px(210) high, so the ones at px(360) and px(640)
    // reach about px(105) up and down and do not overlap.
    area.centerAnchor();
    area.setXY(x, y);
    parent.addChild(std::move(entity));
    return area;
}

// The parent takes the entity over; the returned reference lasts only as long as that entity does.
engine::ImageSprite& addImage(engine::Entity& parent, const char* name, const char* picture, float x,
                              float y) {
    auto entity = engine::Entity::create(name);
    auto& image = entity->emplace<engine::ImageSprite>(GameContext::atlas->getTexture(picture));
    image.setXY(x, y);
    parent.addChild(std::move(entity));
    return image;
}

}  // namespace

// ---- Music and effects

bool TopBar::isMusicOn() { return stateFlag("isMusicOn"); }

bool TopBar::isSfxOn() { return stateFlag("isSfxOn"); }

void TopBar::toggleSfx(bool on) { setStateFlag("isSfxOn", on); }

// Only the volume moves: a loop switched off is faded to 0, not stopped. Without a loop the flag
// alone changes. Nothing is saved here; the sound menu does that after its call.
void TopBar::toggleMusic(bool on) {
    setStateFlag("isMusicOn", on);
    if (engine::Playback* loop = geCurrentPlayBack())
        loop->volume.animateTo(on ? MUSIC_VOLUME : 0.f, MUSIC_FADE_SECONDS);
}

// The pointer is borrowed from GameScene's statics. An unknown musicTrack gives null, and
// toggleMusic then changes the flag without any fade.
engine::Playback* TopBar::geCurrentPlayBack() {
    if (musicTrack == "normal") return GameScene::bgMusig.get();
    if (musicTrack == "sea") return GameScene::bgSeaMusig.get();
    if (musicTrack == "space") return GameScene::bgSpaceMusig.get();
    if (musicTrack == "house") return GameScene::bgHouseMusig.get();
    return nullptr;
}

// The order of the array is fixed: normal, sea, space, house. Only the first loop is tested, both
// for having been started and for having been taken, so a repeated call changes nothing.
void TopBar::takeStartedMusicLoops() {
    const auto& started = PreloaderScene::musicLoops;
    if (!started[0] || GameScene::bgMusig) return;
    GameScene::bgMusig = started[0];
    GameScene::bgSeaMusig = started[1];
    GameScene::bgSpaceMusig = started[2];
    GameScene::bgHouseMusig = started[3];
}

// With music off only the name is kept, and the next toggleMusic(true) fades that track in. With
// music on, asking for the current track returns early, so its volume is not faded down and up
// again.
void TopBar::switchMusicTo(const std::string& track) {
    if (!isMusicOn()) {
        musicTrack = track;
        return;
    }
    if (track == musicTrack) return;
    // The order matters, because toggleMusic acts on whatever musicTrack names at that moment.
    // From "normal" to "sea", the first call sends normal to 0, the second sends sea to 0.4, both
    // within 0.5 seconds, so they cross-fade. The stored switch goes off and ends on again.
    toggleMusic(false);
    musicTrack = track;
    toggleMusic(true);
}

// ---- Sound menu

void TopBar::showSoundMenu() {
    auto* manager = PopupManager::instance();
    if (!manager || !GameContext::atlas) return;
    // Read once for the whole menu: it picks the background and decides whether the rate button is
    // added, so the two agree.
    const bool rated = stateFlag("rated");

    auto entity = engine::Entity::create("sound_menu");
    auto content = engine::Entity::create("sound_menu_content");
    // The content stays apart until a background has come back. On null both entities are released
    // on return and the popup stack never sees them.
    engine::TexturePtr background = PopUpComposer::getSettingsTexture(*content, rated);
    if (!background) {
        core::Log::error("TopBar: the sound menu has no background; it does not open");
        return;
    }
    auto& panel = PopUpComposer::putPanel(*entity, background);
    auto& popup = entity->emplace<Popup>("sound", &PopupAnimation::tvIn, &PopupAnimation::tvOut);
    auto& disposer = engine::Disposer::of(*entity);
    entity->addChild(std::move(content));
    const float w = panel.naturalWidth();
    const float h = panel.naturalHeight();
    // The handlers keep handles and look them up at each press, so a popup or mark that has gone
    // meanwhile is skipped.
    const core::Handle<Popup> self = popup.handle();

    auto& close = addImage(*entity, "sound_close", "close_button", 0.82f * w, 0.04f * h);
    // Connected for one press only, so tapping again while the closing animation runs does not
    // call close() twice.
    disposer
        .connect(close.pointerDown,
                 [self](const engine::PointerEvent&) {
                     playClick();
                     if (auto* p = self.get()) p->close();
                 })
        .once();

    auto& musicMark = addImage(*entity, "music_on_mark", "Sound_on", px(700), px(290));
    musicMark.setPointerEnabled(false);
    musicMark.setVisible(isMusicOn());
    auto& musicArea = addTouchArea(*entity, "music_switch", w / 2, px(360));
    core::Handle<engine::Sprite> musicMarkHandle(&musicMark);
    disposer.connect(musicArea.pointerDown, [musicMarkHandle](const engine::PointerEvent&) {
        playClick();
        // The mark is set from the stored flag, not from the wanted value, so it stays right even
        // when the flag could not be written. The handler holds no TopBar and works through the
        // statics alone.
        toggleMusic(!isMusicOn());
        if (auto* mark = musicMarkHandle.get()) mark->setVisible(isMusicOn());
        static_cast<void>(GameContext::save());
    });

    auto& sfxMark = addImage(*entity, "sfx_on_mark", "Sound_on", px(700), px(580));
    sfxMark.setPointerEnabled(false);
    sfxMark.setVisible(isSfxOn());
    auto& sfxArea = addTouchArea(*entity, "sfx_switch", w / 2, px(640));
    core::Handle<engine::Sprite> sfxMarkHandle(&sfxMark);
    disposer.connect(sfxArea.pointerDown, [sfxMarkHandle](const engine::PointerEvent&) {
        // Before the change: the click sounds only when effects were on.
        playClick();
        toggleSfx(!isSfxOn());
        if (auto* mark = sfxMarkHandle.get()) mark->setVisible(isSfxOn());
        static_cast<void>(GameContext::save());
    });

    auto more = GameContext::getLinkBtn("settings");
    // There may be no link button, or one without a picture; the menu then goes without it. It is
    // placed before the move, after which the pointer is empty.
    if (more && more->sprite()) {
        more->setName("sound_more_games");
        more->sprite()->setXY((w - px(20)) / 2, h - px(110));
        entity->addChild(std::move(more));
    }

    if (!rated) {
        auto& rate = addImage(*entity, "sound_rate", "settings_rate", (w - px(20)) / 2, h - px(335));
        rate.centerAnchor();
        core::Handle<engine::Entity> rateHandle = rate.owner()->handle();
        disposer.connect(rate.pointerDown, [rateHandle](const engine::PointerEvent&) {
            playClick();
            if (auto* e = rateHandle.get())
                if (auto* image = dynamic_cast<engine::ImageSprite*>(e->sprite()))
                    image->setTexture(GameContext::atlas->getTexture("settings_rate_pressed"));
            // Bound to the button: a menu closed meanwhile takes its delayed call with it.
            engine::Engine::current().timers().delayedCall(core::Milliseconds(150), rateHandle, [rateHandle] {
                // After 150 ms the normal picture returns before the rate popup is opened, so the
                // menu underneath is not left with a pressed button.
                if (auto* e = rateHandle.get())
                    if (auto* image = dynamic_cast<engine::ImageSprite*>(e->sprite()))
                        image->setTexture(GameContext::atlas->getTexture("settings_rate"));
                RateMe::showPopup(true);
            });
        });
    }

    manager->show(std::move(entity));
}

// ---- Not enough stars

void TopBar::showNoMoneyPopup() {
    auto* manager = PopupManager::instance();
    if (!manager) return;
    auto entity = engine::Entity::create("no_money_popup");
    entity->emplace<Popup>("no-money", &PopupAnimation::fadeIn, &PopupAnimation::none);
    // The Popup is put on the entity first because the hook's content relies on finding it there.
    // A hook that adds no sprite leaves the entity without a picture, and it is dropped below.
    StoreHooks::installed.makeNoMoneyPopupContent(*entity);
    if (!entity->sprite()) {
        core::Log::error("TopBar: the not-enough-stars popup has no picture; it does not open");
        return;
    }
    manager->push(std::move(entity));
}

// ---- Screenshot share

Button& TopBar::addScreenShotButton() {
    Button& button = addButton("screenshot_button", "GUI_camera");

    // Right after the camera button: over the worlds and the first buttons, under the rest of the HUD.
    auto flashEntity = engine::Entity::create("screenshot_flash");
    auto& flash = flashEntity->emplace<engine::FillSprite>(engine::Color{255, 255, 255, 255},
                                                           static_cast<float>(Consts::WIDTH),
                                                           static_cast<float>(Consts::HEIGHT));
    // The sheet covers the whole layout even at alpha 0, so with its pointer enabled it would take
    // presses meant for what lies under it.
    flash.setPointerEnabled(false);
    flash.setAlpha(0);
    // Moving the entity pointer hands over ownership but not the object's address, so flash_ stays
    // valid after addChild.
    flash_ = &flash;
    owner()->addChild(std::move(flashEntity));

    auto& runner = button.owner()->emplace<engine::ActionRunner>();
    // The alpha jumps to 1, fades to 0 in 0.2 seconds, and only then is the picture shared.
    button.clicked.connect([this, &runner](engine::Entity*) {
        std::vector<engine::ActionPtr> steps;
        steps.push_back(std::make_unique<engine::AnimateTo>(flash_->alpha, 1.f, 0.f));
        steps.push_back(std::make_unique<engine::AnimateTo>(flash_->alpha, 0.f, 0.2f));
        steps.push_back(std::make_unique<engine::CallFunction>([this] { sharePicture(); }));
        // A second click at 0.1 seconds drops the running sequence with its pending share and
        // starts afresh, so the two clicks share one picture.
        runner.stopAll();
        runner.run(std::make_unique<engine::Sequence>(std::move(steps)));
    });
    return button;
}

void TopBar::sharePicture() {
    std::unique_ptr<engine::ImageSprite> picture;
    if (GameScene::ctx) picture = GameScene::ctx->getScreenShot();
    if (!picture) {
        core::Log::error("TopBar: no screenshot could be taken; nothing is shared");
        GameContext::services.report("shared_screenshot");
        return;
    }
    // Both values are shared because the answer may come inside shareImage or long after this
    // method has returned. The flag covers the early answer, the handle the late one.
    auto answered = std::make_shared<bool>(false);
    auto waitPopup = std::make_shared<core::Handle<Popup>>();
    Share::shareImage(configText("share_title"), configText("share_main_text"), *picture)
        .then([answered, waitPopup](const bool&) {
            *answered = true;
            // Empty when the answer came before the spinner was made, or when the spinner has
            // already gone.
            auto* popup = waitPopup->get();
            if (!popup) return;
            // Only the spinner goes: a popup opened over it meanwhile stays, and closing the spinner
            // would close that one too; the manager drops a popup whose entity is gone.
            if (PopupManager::instance() && PopupManager::instance()->topPopup() == popup) {
                popup->close();
            } else if (auto* entity = popup->entity()) {
                entity->dispose();
            }
        });
    GameContext::services.report("shared_screenshot");
    // After an early answer nobody would be left to close the spinner, so it is not opened.
    if (*answered) return;
    auto* manager = PopupManager::instance();
    if (!manager) return;
    auto entity = engine::Entity::create("wait_popup");
    entity->emplace<WaitPopup>();
    *waitPopup = entity->emplace<Popup>("wait", &PopupAnimation::none, &PopupAnimation::none, true).handle();
    manager->show(std::move(entity));
}

}  // namespace plimora
