// Plugs the star packs into the play scene: the top bar's not-enough-stars popup, the creature store's
// star-pack row, and the purchase controller with its start-up claim of packs left unclaimed.
#pragma once

namespace plimora {

struct GameSceneHooks;
struct StoreHooks;

class StarPacks {
  public:
    StarPacks() = delete;
    static void installInto(GameSceneHooks& hooks, StoreHooks& storeHooks);
};

}  // namespace plimora
