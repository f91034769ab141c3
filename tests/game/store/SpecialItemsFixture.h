// The booted play scene with its top bar, for the creature store's special items: events with their
// fields, taps on sprites wherever they stand, the open popups and the not-enough-stars popup.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/Popup.h"
#include "common/PopupManager.h"
#include "engine/Sprite.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/Main.h"
#include "game/TopBar.h"
#include "game/World.h"
#include "support/game/GameBoot.h"
#include "support/game/GameBootTest.h"

namespace plimora {

class SpecialItemsFixture : public support::GameBootTest {
  protected:
    using Json = platform::Json;

    void SetUp() override {
        GameBootTest::SetUp();
        GameContext::services.reportEvent = [this](const std::string& name, const Json& params) {
            events.emplace_back(name, params);
        };
        doc()["gotFirstEgg"] = true;
        doc()["lastCoinsAddedAt"] = game().wallClock().seconds();
        doc()["worlds"] = Json::array({World::emptyRecord(), World::emptyRecord()});
    }

    void play() {
        boot_->startPlayScene();
        game().frames(2);
        ASSERT_NE(GameScene::topBar, nullptr);
    }

    // A tap on the middle of a sprite, wherever it stands in the tree.
    void tapMiddle(const engine::Sprite& sprite) {
        const engine::Vec2 v = sprite.localToView({sprite.naturalWidth() / 2, sprite.naturalHeight() / 2});
        const auto scale = static_cast<float>(Main::scale);
        game().tap({(v.x - static_cast<float>(Consts::VIEWPORT_OFFSET_X)) / scale, v.y / scale});
    }

    static std::vector<std::string> openIds() {
        std::vector<std::string> ids;
        for (Popup* p : PopupManager::current()) ids.push_back(p->id);
        return ids;
    }

    [[nodiscard]] std::vector<Json> eventsNamed(const std::string& name) const {
        std::vector<Json> out;
        for (const auto& [n, params] : events)
            if (n == name) out.push_back(params);
        return out;
    }

    void screenshot(const char* name) {
        if (const char* dir = std::getenv("PLIMORA_SCREENSHOT_DIR"))
            game().screenshot(std::filesystem::path(dir) / name);
    }

    std::vector<std::pair<std::string, Json>> events;
};

}  // namespace plimora
