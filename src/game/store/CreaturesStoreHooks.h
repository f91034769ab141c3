// What the creature store needs of the rows and offers that other files add to it: the faster-eggs and
// close-world items and the rewarded-video offer. The store calls each hook at its
// place in building, opening, reloading and laying out; empty, the part is absent and the store runs
// without it.
#pragma once

#include <functional>

namespace plimora {

class CreaturesStore;
class CreaturesStoreItem;

struct CreaturesStoreHooks {
    // ---- Special items
    // Building, before the star-pack row / after it: adds the faster-eggs / close-world item when due.
    std::function<void(CreaturesStore&)> addHalfTimeEggItemIfDue;
    std::function<void(CreaturesStore&)> addCloseWorldItemIfDue;
    // Opening, before the reload: drops a bought faster-eggs item, adds or drops the close-world item.
    std::function<void(CreaturesStore&)> refreshSpecialItems;
    // Reload, after the creature items: the special items' prices and buttons.
    std::function<void(CreaturesStore&)> reloadSpecialItems;
    // Layout: places the special items in the scroller from (x, y) on, below the teaser, and answers
    // the y below the last of them.
    std::function<float(CreaturesStore&, float x, float y)> layoutSpecialItems;
    // A creature item has been added (the faster-eggs separator follows the teaser).
    std::function<void(CreaturesStore&)> itemAdded;
    // A special item counts as new for the top bar's badge.
    std::function<bool(const CreaturesStore&)> hasNewSpecialItem;

    // ---- Rewarded-video offer
    // Building, after the highest-level watch: makes the offer.
    std::function<void(CreaturesStore&)> makeIncentivizedAd;
    // Opening, after the reload: tests the offer again and puts it on an item, then its tooltip.
    std::function<void(CreaturesStore&)> setAdItemOnOpening;
    // Every creature purchase: the offer's tooltip goes.
    std::function<void(CreaturesStore&)> removeTooltip;
};

}  // namespace plimora
