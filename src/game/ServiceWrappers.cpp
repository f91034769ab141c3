/*
 * Wires the phone's services, the settings and the shared devices into the static service
 * wrappers, and takes that wiring apart again. connect passes references and raw pointers on, so
 * the devices behind them must stay alive until reset. The one thing owned here is the ledger of
 * credited purchases, which billing borrows.
 */
#include "game/ServiceWrappers.h"

#include "additions/CrossPromotionAd.h"
#include "common/Share.h"
#include "common/inAppPurchases/InAppPurchases.h"
#include "game/GameContext.h"
#include "game/LocalNotification.h"
#include "game/PurchaseCredits.h"
#include "game/StartupServices.h"
#include "game/StoreAppGames.h"
#include "liveops/RVLBrambixAds.h"
#include "liveops/RVLDevice.h"
#include "liveops/RaveloHeyzap.h"
#include "liveops/RaveloNE.h"
#include "platform/LocalStore.h"
#include "platform/PhoneServices.h"
#include "platform/Settings.h"

namespace plimora {

namespace {
// Billing's record of credited purchases, its own store in the data directory.
std::unique_ptr<platform::LocalStore> creditLedger;
}  // namespace

void ServiceWrappers::connect(const Devices& devices) {
    auto& phone = devices.phone;
    const auto& settings = devices.settings;
    RaveloNE::setNativeExtensions(&phone.nativeExtension());
    RaveloHeyzap::useServices(phone.ads(), settings.ids.adPublisherId, devices.reportEvent);
    CrossPromotionAd::useServices(crossPromotionExtension(), devices.timers,
                                  settings.timeouts.crossPromotion);
    StoreAppGames::useServices(phone.gameServices(), devices.timers, settings.timeouts.signIn);
    StartupServices::billingTimeout = settings.timeouts.billing;
    Share::useServices(phone.share(), devices.renderer, devices.timers, settings.timeouts.share);
    // Opened before billing is set up, because billing receives only the raw pointer.
    creditLedger = platform::LocalStore::open(settings.dataDir, "billing-credits");
    InAppPurchases::useServices({&phone.billing(),
                                 settings.ids.billingPublicKey,
                                 {StoreAppGames::isSignedIn, StoreAppGames::signInThen},
                                 devices.reportEvent,
                                 creditLedger.get(),
                                 PurchaseCredits::contains});
    // Read from the game context and not from the devices' settings, so the context's settings
    // must be filled in before connect runs.
    InAppPurchases::iosIdPrefix = GameContext::settings.iosIdPrefix;
    LocalNotification::useServices(phone.notifications(), devices.wallClock, devices.reportEvent);
    GameContext::services.useAdWrapperAndUrlOpener(phone.urlOpener());
    GameContext::services.platformMaker = phone.platformMaker();
}

CrossPromotionAd::Extension ServiceWrappers::crossPromotionExtension() {
    // Each function looks up its instance when it is called, not when the extension is made. The
    // extension can thus be built before those instances exist. Listeners receive only the event's
    // data, without its code.
    return {[](const std::string& code, std::function<void(const std::string&)> listener) {
                return RaveloNE::getInstance().addEventListener(
                    code,
                    [listener = std::move(listener)](const RVLAPIEvent& event) { listener(event.data); });
            },
            [] { RVLBrambixAds::getInstance(); },
            [](const std::string& placement) { RVLBrambixAds::getInstance().displayAd(placement); }};
}

void ServiceWrappers::reset() {
    RaveloHeyzap::reset();
    CrossPromotionAd::reset();
    StoreAppGames::reset();
    Share::reset();
    // Billing lets go before the ledger is destroyed, as it was given a raw pointer to it.
    InAppPurchases::reset();
    creditLedger.reset();
    LocalNotification::reset();
    RVLBrambixAds::reset();
    RVLDevice::reset();
    RaveloNE::reset();
    // The native extension is taken away last, after the wrappers that reach it through RaveloNE
    // have been reset.
    RaveloNE::setNativeExtensions(nullptr);
}

}  // namespace plimora
