// The booted game core with the play scene started and its level bar, egg bar and arrows plugged in;
// taps land on a sprite's middle as a player's finger would.
#pragma once

#include <string>

#include "common/Popup.h"
#include "common/PopupManager.h"
#include "engine/Entity.h"
#include "engine/Sprite.h"
#include "game/GameScene.h"
#include "support/game/GameBootTest.h"

namespace plimora {

class HudBarsFixture : public support::GameBootTest {
  public:
    // Public so that a table of cases can drive the fixture.
    using support::GameBootTest::game;
    void tapOn(const engine::Sprite& sprite) { game().tap(middleOf(sprite)); }

  protected:
    void startPlay() {
        doc()["gotFirstEgg"] = true;
        boot_->startPlayScene();
        game().frames(2);
    }
    // Where a player touches the middle of the sprite, in design coordinates.
    engine::Vec2 middleOf(const engine::Sprite& sprite) {
        const engine::Vec2 view = sprite.localToView({sprite.naturalWidth() / 2, sprite.naturalHeight() / 2});
        const engine::Vec2 origin = game().toView({0, 0});
        const float scale = game().toView({1, 0}).x - origin.x;
        return {(view.x - origin.x) / scale, (view.y - origin.y) / scale};
    }
    static Popup* topPopup() {
        auto open = PopupManager::current();
        return open.empty() ? nullptr : open.back();
    }
    static std::string topPopupId() {
        Popup* p = topPopup();
        return p ? p->id : std::string();
    }
};

}  // namespace plimora
