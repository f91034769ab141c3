// What the top bar needs of the encyclopedia, the achievements, the stores and the rate popup, which are
// built later. Every hook has a safe default: what the bar does while that part is absent.
#pragma once

#include <functional>

namespace engine {
class Entity;
}

namespace plimora {

struct TopBarHooks {
    // Shows the encyclopedia's, the achievements', the creature store's popup; opens a new
    // super-creature store. Default: nothing opens (logged).
    std::function<void()> showWiki;
    std::function<void()> showAchievements;
    std::function<void()> showCreaturesStore;
    std::function<void()> showSuperCreatureStore;
    // Calls the given function at once with whether the creature store holds a new item, and again on
    // each change, for as long as the store lives. Default: the badge stays hidden.
    std::function<void(std::function<void(bool hasNewItem)>)> watchStoreNewItem;
    // Builds the not-enough-stars content on the popup's entity (which carries its Popup "no-money");
    // default: none, and the popup is not shown (logged).
    std::function<void(engine::Entity&)> makeNoMoneyPopupContent;
    // Builds the activation cut-scene player on the entity (a child of the play scene's effect layer)
    // and connects every super creature's activation to it; default: no cut-scenes.
    std::function<void(engine::Entity&)> makeSuperCreaturesEffects;
    // Opens the rate popup unconditionally; default: nothing (logged).
    std::function<void()> showRatePopup;
};

}  // namespace plimora
