/*
 * Forwards each ads request by name to RaveloNE, through one object made on first use, which sends
 * the init call as it is made.
 */
#include "liveops/RVLBrambixAds.h"

#include "liveops/RaveloNE.h"

namespace plimora {

namespace {
std::unique_ptr<RVLBrambixAds> instance;
}  // namespace

RVLBrambixAds& RVLBrambixAds::getInstance() {
    if (!instance) {
        instance.reset(new RVLBrambixAds());
        instance->init();
    }
    return *instance;
}

// Nothing is sent to the extension here; the next getInstance makes a new object and sends init
// again.
void RVLBrambixAds::reset() { instance.reset(); }

void RVLBrambixAds::init(bool isDebug) { RaveloNE::getInstance().extCtxCall("RVLBrambixAdsInit", isDebug); }

void RVLBrambixAds::requestAd() { RaveloNE::getInstance().extCtxCall("RVLBrambixAdsRequestAd"); }

void RVLBrambixAds::displayAd(const std::string& placement) {
    RaveloNE::getInstance().extCtxCall("RVLBrambixAdsDisplayAd", placement);
}

}  // namespace plimora
