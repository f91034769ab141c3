/*
 * Assigns three store hooks, none of which builds anything until it is called; making the purchase
 * controller and having it claim uncredited packs are separate hooks, so the caller chooses when
 * the claim runs.
 */
#include "game/store/StarPacks.h"

#include <memory>

#include "engine/Entity.h"
#include "game/StoreHooks.h"
#include "game/store/CreaturesStore.h"
#include "game/store/NoMoneyPopup.h"
#include "game/store/PurchaseItem.h"
#include "game/store/Purchases.h"
#include "game/store/PurchasesController.h"

namespace plimora {

void StarPacks::installInto(StoreHooks& hooks) {
    hooks.makeNoMoneyPopupContent = [](engine::Entity& entity) { entity.emplace<NoMoneyPopup>(); };
    hooks.makePurchasesController = [] { return std::make_shared<PurchasesController>(); };
    hooks.checkUnclaimedPurchases = [](PurchasesController& controller) {
        controller.checkUnclaimedPurchases();
    };
}

}  // namespace plimora
