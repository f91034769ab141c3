// How each simulated phone service answers: read from the settings, changed by tests at any time.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Json.h"

namespace platform {

using std::chrono::milliseconds;

// The outcome of one asynchronous request: answered with success or failure after delay, or never answered.
enum class Answer { Ok, Fail, Never };

struct Reply {
    Answer answer = Answer::Ok;
    milliseconds delay{50};
};

enum class AdShowOutcome { Watched, ClosedEarly, Fail, Never };

struct AdKindBehaviour {
    bool availableAtStart = true;
    Reply fetch;  // Ok: "available"; Fail: "fetch failed"
    AdShowOutcome show = AdShowOutcome::Watched;
    milliseconds showDuration{1000};  // time between "shown" and the end notifications
    bool click = false;               // the player taps the ad while it runs
    bool refetchAfterShow = true;     // the mediation loads the next ad by itself
};

struct AdsBehaviour {
    AdKindBehaviour interstitial;
    AdKindBehaviour video;
    AdKindBehaviour rewarded;
};

struct BillingProduct {
    std::string id;
    std::string price;     // formatted local price, e.g. "€0.99"
    std::string currency;  // ISO code, e.g. "EUR"
};

enum class PurchaseOutcome { Ok, Fail, Cancel, Never };

struct BillingBehaviour {
    bool supported = true;
    Reply start;  // Ok: ready; Fail: unsupported
    Reply details;
    Reply inventory;
    Reply consume;
    PurchaseOutcome purchase = PurchaseOutcome::Ok;
    milliseconds purchaseDelay{300};
    std::map<std::string, milliseconds> purchaseDelayByProduct;  // lets purchases end out of order
    std::vector<BillingProduct> products;                        // the store's catalogue
    std::string packageName = "com.brambix.plimora";
    std::string signingKeyPem;  // the store's private key; empty: the built-in test key
};

struct AttributionBehaviour {
    std::optional<std::string> conversionData =
        std::string(R"({"af_status":"Organic","is_first_launch":true})");
    milliseconds delay{500};  // nullopt data: never delivered
};

enum class PushPermission { Granted, Refused, Never };

struct NotificationsBehaviour {
    PushPermission permission = PushPermission::Granted;
    std::string token = "sim-push-token-0001";
    milliseconds delay{200};
    std::optional<Json> launchedFrom;  // parameters of the notification that started the app, if one did
};

struct GameServicesBehaviour {
    bool supported = true;
    bool signedInAtStart = false;
    Reply signIn;
    Reply unlock;
    Reply reveal;
    std::string playerId = "100000000000000000001";
    std::string playerName = "Desk Player";
};

enum class ShareOutcome { Shared, Cancelled, Failed, Never };

struct ShareBehaviour {
    bool supported = true;
    bool available = true;
    ShareOutcome outcome = ShareOutcome::Shared;
    milliseconds delay{300};
};

enum class CrossPromoDisplay { Closed, Error, Never };

struct NativeExtensionBehaviour {
    bool present = true;
    std::optional<std::string> advertisingId = std::string("38400000-8cf0-11bd-b23e-10b96e40000d");
    milliseconds delay{100};
    Reply adReady{Answer::Ok, milliseconds(800)};  // after the ads module starts; Fail reports "RVLOnError"
    CrossPromoDisplay display = CrossPromoDisplay::Closed;
    milliseconds adDuration{1500};
};

struct TrackerBehaviour {
    bool supported = true;
};

struct UrlOpenerBehaviour {
    bool opens = true;
};

struct ServiceBehaviours {
    AdsBehaviour ads;
    BillingBehaviour billing;
    AttributionBehaviour attribution;
    NotificationsBehaviour notifications;
    GameServicesBehaviour gameServices;
    ShareBehaviour share;
    NativeExtensionBehaviour nativeExtension;
    TrackerBehaviour tracker;
    UrlOpenerBehaviour urlOpener;
};

}  // namespace platform
