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
        // Keeps across runs every purchase the store answered (token and pack) until a later run finds its
        // credit saved: a credit whose save was lost is made at the next start. None: this run only.
        platform::LocalStore* creditLedger = nullptr;
        // Whether the game's record holds the credit of the purchase with this token. The record is the
        // game's, saved with the stars in one write, so a credit and its record never part.
        std::function<bool(const std::string& token)> isCredited;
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
    // whose receipt names the pack, only once per purchase token, and never after a failure of the same
    // purchase; the record of a success carries its token.
    static inline core::Signal<bool, const InAppPurchaseConfig&> purchased;
    static inline core::Signal<bool, const InAppPurchaseConfig&> consumed;
    // A start of billing ended, ready or not.
    static inline core::Signal<> started;
    // The verified packs the store lists as owned that were never credited (a purchase whose answer the game
    // did not hear); a credited consumable the store still lists is consumed again instead.
    static inline std::vector<InAppPurchaseConfig> inventory;
    // Product ids of the purchases in flight; each leaves on its purchase's own answer (or an inventory that
    // lists it), never on a failed inventory: the store may still complete it.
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
    // Hands over for crediting, once per run, every purchase not credited yet: the inventory's, and the
    // ledger's whose credit the game's record lacks (its save was lost). Ledger entries the record holds
    // since an earlier run are dropped. Each record carries its token.
    [[nodiscard]] static std::vector<InAppPurchaseConfig> takeUnclaimed();
    // Whether the store's last inventory of this run lists the purchase.
    [[nodiscard]] static bool isOwned(const std::string& token);
    // Whether the game's record must keep the credit of this token: the store may still list it (it did,
    // or no inventory came yet), it was answered in this run, or the ledger holds it. A token refused
    // here belongs to a consumed purchase, which never comes back.
    [[nodiscard]] static bool isStillNeeded(const std::string& token);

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
    // Takes the id out of flight and emits the purchase's end; a success carries the token.
    static void finishPurchase(bool success, const InAppPurchaseConfig& record,
                               const std::string& token = {});
    [[nodiscard]] static bool isCredited(const std::string& token);
    // Answered in this run, or credited by the game's record (or by the ledger of the earlier version).
    [[nodiscard]] static bool isHandedOut(const std::string& token);
    // Counts the purchase as answered in this run and keeps it in the ledger before anyone credits it.
    static void answer(const std::string& token, const InAppPurchaseConfig& record);
    // Drops the earlier version's tokens of purchases the store no longer lists.
    static void forgetConsumedEarlierTokens(const std::set<std::string>& owned);
    static void settleLedger();
    [[nodiscard]] static bool writeLedger();
    static void failBeforeStore(const InAppPurchaseConfig& record);
    static void becomeReady();
    static void report(const std::string& name, const Json& params);
    [[nodiscard]] static Json purchaseFields(const InAppPurchaseConfig& record);
};

}  // namespace plimora
