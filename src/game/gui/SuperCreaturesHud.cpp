/*
 * Fills three GUI hooks with functions that build the super-creature bar, list its indicators and
 * build the cut-scene player.
 */
#include "game/gui/SuperCreaturesHud.h"

#include "engine/Entity.h"
#include "game/GameScene.h"
#include "game/GuiHooks.h"
#include "game/SuperCreatureComponent.h"
#include "game/gui/SuperCreaturesBar.h"
#include "game/gui/SuperCreaturesEffects.h"

namespace plimora {

void SuperCreaturesHud::installInto(GuiHooks& gui) {
    gui.makeSuperCreaturesBar = [](engine::Entity& entity) { return &SuperCreaturesBar::build(entity); };
    gui.superCreatureIndicators = [] {
        std::vector<engine::Sprite*> sprites;
        // The bar is looked up at each call, so one built later is found; without a bar the list
        // is empty.
        if (const SuperCreaturesBar* bar = GameScene::superCreatureBar)
            for (SuperCreatureComponent* indicator : bar->components) sprites.push_back(indicator);
        return sprites;
    };
    gui.makeSuperCreaturesEffects = [](engine::Entity& entity) { SuperCreaturesEffects::build(entity); };
}

}  // namespace plimora
