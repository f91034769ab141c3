/*
 * Routes an offer's calls to the hooks stored on the offer itself, with a fallback for each empty
 * one.
 */
#include "game/IncentivizedAdLink.h"

#include "game/PlaySceneCounters.h"

namespace plimora {

std::shared_ptr<IncentivizedAdLink::Offer> IncentivizedAdLink::make(Offer offer) {
    auto shared = std::make_shared<Offer>(std::move(offer));
    // Passing the shared pointer lets the hook fill in showHook on the very object the caller
    // receives.
    if (makeOfferHook) makeOfferHook(shared);
    return shared;
}

void IncentivizedAdLink::show(Offer& offer) {
    if (offer.showHook) return offer.showHook();
    PlaySceneCounters::isPreventMidroll = false;
    PlaySceneCounters::midrollDT = 0;
    if (offer.failure) offer.failure();
}

void IncentivizedAdLink::reportIncentivizedVideoAdSet(Offer& offer) {
    if (offer.reportSetHook) offer.reportSetHook();
}

}  // namespace plimora
