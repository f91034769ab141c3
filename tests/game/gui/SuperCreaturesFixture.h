// The played scene with the super creatures' records set as a test needs them before play starts, and
// quick ways to their indicators, the popups and the sounds asked for.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Entity.h"
#include "engine/SoundSystem.h"
#include "game/GameScene.h"
#include "game/SuperCreature.h"
#include "game/SuperCreatureComponent.h"
#include "game/gui/HudBarsFixture.h"
#include "game/gui/SuperCreaturesBar.h"

namespace plimora {

class SuperCreaturesFixture : public HudBarsFixture {
  public:
    // A super creature's stored record; public so that a table of cases can hold them.
    struct Record {
        bool revealed = true;
        bool bought = true;
        const char* status = "ready";
        double fill = 1;
        int level = 0;
    };

  protected:
    // Written into the document, so set before play starts.
    void setRecord(const std::string& id, const Record& r) {
        platform::Json& list = doc()["superCreatures"];
        if (!list.is_array()) list = platform::Json::array();
        platform::Json record = {{"id", id},           {"current_fill", r.fill},    {"level", r.level},
                                 {"status", r.status}, {"is_revealed", r.revealed}, {"is_bought", r.bought}};
        for (auto& entry : list) {
            if (entry.is_object() && entry.value("id", "") == id) {
                entry = std::move(record);
                return;
            }
        }
        list.push_back(std::move(record));
    }
    // One revealed creature, so the bar stands in place from the start.
    void revealAnyCreature() { setRecord("higher_creatures_in_eggs", {.revealed = true, .bought = false}); }

    static SuperCreature& creature(const std::string& id) {
        SuperCreature* c = SuperCreature::get(id);
        if (!c) throw std::runtime_error("no super creature " + id);
        return *c;
    }
    static SuperCreaturesBar& bar() {
        if (!GameScene::superCreatureBar) throw std::runtime_error("no super-creature bar");
        return *GameScene::superCreatureBar;
    }
    static SuperCreatureComponent& indicator(const std::string& id) {
        for (SuperCreatureComponent* c : bar().components)
            if (c->superCreature->id == id) return *c;
        throw std::runtime_error("no indicator of " + id);
    }
    // Drawing order among the indicator's children.
    static std::size_t depthOf(const engine::Sprite& sprite) {
        const engine::Entity* entity = sprite.owner();
        const auto children = entity->parent()->children();
        return static_cast<std::size_t>(std::find(children.begin(), children.end(), entity) -
                                        children.begin());
    }
    static bool soundAsked(const std::string& name) {
        const auto& asked = engine::SoundSystem::current().requests();
        return std::any_of(asked.begin(), asked.end(), [&](const auto& r) { return r.sound == name; });
    }
    static void forgetSounds() { engine::SoundSystem::current().clearRequests(); }
    void screenshot(const char* name) {
        if (const char* dir = std::getenv("PLIMORA_SCREENSHOT_DIR"))
            game().screenshot(std::filesystem::path(dir) / name);
    }
};

}  // namespace plimora
