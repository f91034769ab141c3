#include "game/gui/SuperCreaturesHud.h"

#include <string>

#include "common/Popup.h"
#include "common/PopupManager.h"
#include "core/Log.h"
#include "engine/Entity.h"
#include "game/GameScene.h"
#include "game/GuiHooks.h"
#include "game/SuperCreatureComponent.h"
#include "game/TopBarHooks.h"
#include "game/gui/SuperCreaturesBar.h"
#include "game/gui/SuperCreaturesEffects.h"
#include "game/superCreatureStore/SuperCreatureStore.h"

namespace plimora {

void SuperCreaturesHud::installInto(GuiHooks& gui, TopBarHooks& topBarHooks) {
    gui.makeSuperCreaturesBar = [](engine::Entity& entity) { return &SuperCreaturesBar::build(entity); };
    gui.superCreatureIndicators = [] {
        std::vector<engine::Sprite*> sprites;
        if (const SuperCreaturesBar* bar = GameScene::superCreatureBar)
            for (SuperCreatureComponent* indicator : bar->components) sprites.push_back(indicator);
        return sprites;
    };
    topBarHooks.makeSuperCreaturesEffects = [](engine::Entity& entity) {
        SuperCreaturesEffects::build(entity);
    };
    SuperCreatureComponent::showStoreAtHook = [](const std::string& id) {
        PopupManager* manager = PopupManager::instance();
        if (!manager) {
            core::Log::error("super-creature indicator: no popup manager; the store does not open");
            return;
        }
        engine::EntityPtr entity = SuperCreatureStore::makePopup();
        // The list has been built by the time the popup starts to open.
        const core::Handle<engine::Entity> store = entity->handle();
        entity->get<Popup>()->opening.connectOnce([store, id](Popup*) {
            if (engine::Entity* e = store.get())
                if (auto* list = e->get<SuperCreatureStore>()) list->scrollToItem(id);
        });
        manager->show(std::move(entity));
    };
}

void SuperCreaturesHud::reset() { SuperCreatureComponent::showStoreAtHook = nullptr; }

}  // namespace plimora
