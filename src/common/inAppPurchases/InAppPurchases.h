// Sells the star packs through the store's billing service: starts it with the app's public key, keeps
// the store's prices and the packs the player owns, runs purchases (signing in first when needed) and
// consumes consumable packs. It credits nothing itself: `purchased` tells the purchase controller.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "common/inAppPurchases/InAppPurchaseConfig.h"
#include "core/Signal.h"
#include "platform/Billing.h"
#include "platform/Json.h"

namespace platform {
class LocalStore;
}

namespace plimora {

class InAppPurchases {
  public:
    using Json = platform::Json;
    using EventReporter = std::function<void(const std::string& name, const Json& params)>;

    // The store's game services as billing needs them: every purchase needs a signed-in player.
    struct SignIn {
        std::function<bool()> isSignedIn;
        // Signs in and calls back once with the outcome.
        std::function<void(std::function<void(bool)>)> signInThen;
    };

    // What billing talks to; the app hands it over before the first init. publicKey is the store's key
    // for the app (a setting handed to nobody else) against which every purchase's signature is checked.
    struct Services {
        platform::Billing* billing = nullptr;
        std::string publicKey;
        SignIn signIn;
        EventReporter reportEvent;
        // Keeps the tokens of credited purchases across runs, so that a pack whose consume did not go
        // through is consumed again, not credited again; none: they are known for this run only.
        platform::LocalStore* creditLedger = nullptr;
    };
    static void useServices(Services services);

    // The packs of the last init, in configuration order, with the store's prices once known.
    static inline std::vector<InAppPurchaseConfig> config;
    static inline bool isSupport = false;
    // Billing has started, has the product details and has ended its first inventory load.
    static inline bool isReady = false;
    // Product-id prefix of the other store platform; never read here.
    static inline std::string iosIdPrefix;
    // A purchase ended. Success only for a purchase whose signature verifies against the public key and
    // whose receipt names the pack, and only once per purchase token.
    static inline core::Signal<bool, const InAppPurchaseConfig&> purchased;
    static inline core::Signal<bool, const InAppPurchaseConfig&> consumed;
    // A start of billing ended, ready or not.
    static inline core::Signal<> started;
    // The verified packs the store lists as owned that were never credited (a purchase whose answer the game
    // did not hear); a credited consumable the store still lists is consumed again instead.
    static inline std::vector<InAppPurchaseConfig> inventory;
    // Product ids of the purchases in flight; each leaves on its purchase's first answer.
    static inline std::vector<std::string> purchasing;
    static inline bool isInitiated = false;
    static inline platform::Billing* instance = nullptr;

    // Takes the configuration's "in_app_purchases" list (entries without an id are left out with an
    // error) and starts billing. May be called again: the list is replaced and billing restarts.
    static void init(const Json& products);
    // False for an id not in config or already in flight; otherwise true, and the outcome comes through
    // `purchased`.
    static bool purchase(const std::string& itemName);
    // The answer comes through `consumed`.
    static void consume(const std::string& productId);
    // Hands the inventory over for crediting and empties it: each token counts as credited from now on
    // (kept in the ledger at once), so a second claim, or a consume that fails, credits nothing again.
    [[nodiscard]] static std::vector<InAppPurchaseConfig> takeUnclaimed();

    // Back to a new process (tests).
    static void reset();

    static void onAndroidReady();
    static void onAndroidUnsupported();
    static void onAndroidItemDetails(const std::vector<platform::ProductDetails>& details);
    static void onAndroidDetailsFailed(const std::string& reason);
    static void onAndroidInventoryLoaded(const std::vector<platform::OwnedPurchase>& owned);
    static void onAndroidInventoryFailed(const std::string& reason);
    static void onAndroidPurchaseSuccess(const std::vector<platform::OwnedPurchase>& purchases);
    static void onAndroidPurchaseFailed(const std::string& productId, const std::string& reason);
    static void onAndroidItemConsumed(const std::string& productId);
    static void onAndroidConsumeFailed(const std::string& productId, const std::string& reason);

  private:
    [[nodiscard]] static InAppPurchaseConfig* find(const std::string& id);
    // The record of a billing answer; null, with the answer logged, for an id that is not in config.
    [[nodiscard]] static InAppPurchaseConfig* recordOfAnswer(const std::string& id, const char* answer);
    [[nodiscard]] static bool isPurchasing(const std::string& id);
    // The purchase's token when its signature verifies and its receipt names the record's product;
    // nothing (logged) otherwise.
    [[nodiscard]] static std::optional<std::string> verifiedToken(const platform::OwnedPurchase& purchase,
                                                                  const InAppPurchaseConfig& record);
    // Takes the id out of flight and emits the purchase's end.
    static void finishPurchase(bool success, const InAppPurchaseConfig& record);
    static void credit(const std::string& token);
    // Keeps only the tokens of purchases the store still lists: a consumed one cannot come back.
    static void forgetTokensNotIn(const std::set<std::string>& owned);
    static void writeLedger();
    static void failBeforeStore(const InAppPurchaseConfig& record);
    static void becomeReady();
    static void report(const std::string& name, const Json& params);
    [[nodiscard]] static Json purchaseFields(const InAppPurchaseConfig& record);
};

}  // namespace plimora
