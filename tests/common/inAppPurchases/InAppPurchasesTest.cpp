/*
 * Runs InAppPurchases against a simulated store, simulated sign-ins and a clock moved by hand, and
 * checks which purchases are credited, consumed or reported as failed. Signals and analytics
 * events land in one list, so a test compares their exact order through take(). The credited set
 * stands for the game's saved state: a successful purchased signal adds the token, and
 * InAppPurchases asks for it through a callback. restart() resets the static classes and starts
 * them on the same data, which shows what survives a run. InAppPurchases::init is left to the
 * tests, directly or through startBilling().
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/inAppPurchases/InAppPurchases.h"
#include "core/Log.h"
#include "game/StoreAppGames.h"
#include "platform/JsonRead.h"
#include "platform/PurchaseSignature.h"
#include "platform/SimulatedBilling.h"
#include "platform/ValueText.h"
#include "support/ServicesAndTimers.h"

namespace plimora {
namespace {

using namespace std::chrono_literals;
using platform::Answer;
using platform::PurchaseOutcome;
using Json = platform::Json;

// The entries differ on purpose. Values come as a number or as text, one entry has no id, one pack
// is kept instead of consumed, and the last is not sold by the store. Dropping the entry without
// an id moves the later ones up: stars_pack_4 is at index 2 of InAppPurchases::config and
// stars_pack_9 at index 3.
const Json kProducts = Json::parse(R"([
    {"id": "stars_pack_1", "name": "Handful of Stars", "value": 100, "price": "0.99 USD",
     "purchase_type": "consume", "image": "store_stars_pack1"},
    {"id": "stars_pack_2", "name": "Pouch of Stars", "value": "550", "price": "4.99 USD",
     "purchase_type": "consume", "image": "store_stars_pack2"},
    {"name": "a pack without id"},
    {"id": "stars_pack_4", "name": "Sky of Stars", "value": 2500, "price": "19.99 USD",
     "purchase_type": "keep", "image": "store_stars_pack4"},
    {"id": "stars_pack_9", "name": "Not in the store", "value": 1, "price": "0.10 USD",
     "purchase_type": "consume", "image": "store_stars_pack1"}
])");

// The public key belongs to the simulated store's built-in signing key, so receipts verify unless
// a test gives the store another signing key.
platform::Settings desktopSettings(const std::filesystem::path& dir) {
    auto settings = platform::Settings::defaults();
    settings.dataDir = dir;
    settings.ids.billingPublicKey = platform::SimulatedBilling::builtInPublicKey();
    return settings;
}

// Billing on the simulated store, with the real game-services wrapper for its sign-ins. heard holds
// the signals and the analytics events in the order they came.
class InAppPurchasesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The faults provoked here are logged on purpose; LogCapture still sees every line.
        previousSink_ = core::Log::setSink([](core::LogLevel, std::string_view) {});
        start();
    }
    // InAppPurchases goes first because it was given callbacks into StoreAppGames. The log sink
    // comes back last, so whatever the resets log stays quiet too.
    void TearDown() override {
        InAppPurchases::reset();
        StoreAppGames::reset();
        core::Log::setSink(previousSink_);
    }

    // Wires both static classes to the services of the current run. The 5 s is the sign-in
    // time-out, and the test of a sign-in that never answers advances 6 s to get past it.
    void start() {
        StoreAppGames::useServices(phone.run.services().gameServices(), phone.timers, 5s);
        StoreAppGames::init();
        // The store named billing-credits is the ledger that outlives a restart. The last callback
        // answers whether the game has a token on record, which is how a later start tells a saved
        // credit from a lost one.
        InAppPurchases::useServices({&billing(),
                                     phone.run.settings().ids.billingPublicKey,
                                     {StoreAppGames::isSignedIn, StoreAppGames::signInThen},
                                     [this](const std::string& name, const Json& params) {
                                         heard.push_back(name);
                                         events.emplace_back(name, params);
                                     },
                                     &phone.run.store("billing-credits"),
                                     [this](const std::string& token) { return credited.count(token) > 0; }});
        // Ends the scoped connections of the previous run, so no signal is recorded by an old
        // handler as well as by the new one.
        connections.clear();
        connections.emplace_back(InAppPurchases::started.connect([this] { heard.emplace_back("started"); }));
        connections.emplace_back(
            InAppPurchases::purchased.connect([this](bool ok, const InAppPurchaseConfig& record) {
                heard.push_back(std::string("purchased ") + (ok ? "true " : "false ") + record.id);
                if (ok && saveCredits) credited.insert(record.purchaseToken);
            }));
        connections.emplace_back(
            InAppPurchases::consumed.connect([this](bool ok, const InAppPurchaseConfig& record) {
                heard.push_back(std::string("consumed ") + (ok ? "true " : "false ") + record.id);
            }));
        // Keeps each purchase just as the store emitted it, so tests can replay it, read its token
        // or compare its receipt and signature with what analytics got.
        connections.emplace_back(billing().purchaseSucceeded.connect(
            [this](std::vector<platform::OwnedPurchase> bought) { storeAnswers.push_back(bought.front()); }));
    }
    // A new process on the same data: the store still owns what it owned.
    void restart() {
        // Both static classes are reset before the run they were wired to restarts. Settings
        // changed before this call take effect in the new run, which the tests of a foreign
        // signing key and of unsupported billing rely on. The credited set belongs to the fixture
        // and is left as it is.
        InAppPurchases::reset();
        StoreAppGames::reset();
        phone.run.restart();
        start();
    }
    // Expects started and nothing else, so it also proves that the start credited and consumed
    // nothing. A test whose start consumes a leftover pack calls InAppPurchases::init itself. A
    // failed ASSERT here leaves only this helper, and the test goes on.
    void startBilling() {
        InAppPurchases::init(kProducts);
        phone.advance(1s);
        ASSERT_EQ(take(), std::vector<std::string>{"started"});
        ASSERT_TRUE(InAppPurchases::isReady);
    }
    void signIn() {
        StoreAppGames::signIn();
        phone.advance(1s);
        ASSERT_TRUE(StoreAppGames::isSignedIn());
    }
    // Empties events along with heard, so a test that checks event parameters must do so before it
    // calls this.
    std::vector<std::string> take() {
        events.clear();
        return std::exchange(heard, {});
    }
    platform::SimulatedBilling& billing() { return phone.run.services().billing(); }
    platform::LocalStore& ledger() { return phone.run.store("billing-credits"); }
    // The token sits inside the receipt's JSON text. A receipt that cannot be parsed, or has no
    // token, gives an empty string.
    static std::string tokenOf(const platform::OwnedPurchase& purchase) {
        const auto receipt = platform::JsonRead::parse(purchase.receipt, "test receipt");
        return receipt ? platform::JsonRead::string(*receipt, "purchaseToken").value_or("") : "";
    }
    // A receipt as the store writes it, signed with the store's key.
    static platform::OwnedPurchase signedReceipt(const std::string& productId, const std::string& token) {
        const Json receipt = {{"orderId", "SIM.900"},
                              {"packageName", "com.brambix.plimora"},
                              {"productId", productId},
                              {"purchaseState", 0},
                              {"purchaseToken", token}};
        platform::OwnedPurchase purchase{productId, receipt.dump(), {}};
        // The signature is made over the dumped text itself, the same string that travels as the
        // receipt. Changing the receipt afterwards would make it invalid, whereas productId beside
        // it can be changed freely.
        purchase.signature = platform::PurchaseSignature::sign(
                                 platform::SimulatedBilling::builtInSigningKey(), purchase.receipt)
                                 .value_or("");
        return purchase;
    }

    // Declared before phone, whose settings need its path, and so removed after phone is gone.
    support::TempDir dir;
    support::ServicesAndTimers phone{desktopSettings(dir.path())};
    std::vector<std::string> heard;
    std::vector<std::pair<std::string, Json>> events;
    std::vector<platform::OwnedPurchase> storeAnswers;
    // The game's record of credits, as its saved game state keeps it across restarts; a save that fails
    // leaves a success out of it.
    std::set<std::string> credited;
    bool saveCredits = true;
    std::vector<core::ScopedConnection> connections;
    core::Log::Sink previousSink_;
};

TEST_F(InAppPurchasesTest, StartKeepsTheStoresPricesApartFromTheConfiguration) {
    core::LogCapture log;
    const Json products = kProducts;
    InAppPurchases::init(products);
    EXPECT_TRUE(InAppPurchases::isInitiated);
    EXPECT_FALSE(InAppPurchases::isReady);
    EXPECT_TRUE(take().empty()) << "started waits for the store";
    phone.advance(1s);
    EXPECT_EQ(take(), std::vector<std::string>{"started"});

    ASSERT_EQ(InAppPurchases::config.size(), 4u) << "the entry without an id is left out";
    EXPECT_TRUE(log.contains("in_app_purchases[2]", core::LogLevel::Error));
    EXPECT_EQ(InAppPurchases::config[1].localPrice, "€4.99");
    EXPECT_EQ(InAppPurchases::config[1].currency, "EUR");
    EXPECT_EQ(InAppPurchases::config[3].localPrice, std::nullopt) << "a pack the store does not sell";
    EXPECT_EQ(products, kProducts) << "the configuration's entries get no store prices";
    EXPECT_EQ(billing().calls().last("start")->args["publicKey"],
              platform::SimulatedBilling::builtInPublicKey());
    // Looks for 40 characters from inside the key, so a logged key is found even if its beginning
    // was cut off.
    EXPECT_FALSE(log.contains(platform::SimulatedBilling::builtInPublicKey().substr(40, 40)))
        << "the billing key is never logged";
    EXPECT_TRUE(InAppPurchases::inventory.empty());
}

TEST_F(InAppPurchasesTest, ConsumablePurchaseSignsInFirstAndIsCreditedOnceThenConsumed) {
    startBilling();
    EXPECT_TRUE(InAppPurchases::purchase("stars_pack_2"));
    EXPECT_FALSE(InAppPurchases::purchase("stars_pack_2"))
        << "one purchase of a pack at a time, also while it signs in";
    // Nobody has signed in yet, so these two seconds cover the sign-in, the store's answer and the
    // consume. The list below shows that order: iap_clicked comes only after the sign-in, and the
    // consume follows the credit.
    phone.advance(2s);
    EXPECT_EQ(take(),
              (std::vector<std::string>{"iap_clicked", "IAP", "iap_complete", "purchased true stars_pack_2",
                                        "consumed true stars_pack_2"}));
    EXPECT_TRUE(InAppPurchases::purchasing.empty());
    EXPECT_TRUE(billing().owned().empty()) << "consumed, so it can be bought again";

    EXPECT_TRUE(InAppPurchases::purchase("stars_pack_2"));
    phone.advance(2s);
    // take() dropped the first purchase's events, so these three are the second one's:
    // iap_clicked, IAP and iap_complete. The purchased and consumed entries are signals and appear
    // only in heard.
    ASSERT_EQ(events.size(), 3u);
    const Json& fields = events[0].second;
    // USD_price is the configuration's price; local_price and transaction_currency are what the
    // store reported at the start.
    EXPECT_EQ(fields, (Json{{"purchased_product", "stars_pack_2"},
                            {"purchased_amount", "550"},
                            {"USD_price", "4.99 USD"},
                            {"local_price", "€4.99"},
                            {"transaction_currency", "EUR"}}));
    const Json& iap = events[1].second;
    EXPECT_EQ(iap["item_id"], "stars_pack_2");
    EXPECT_EQ(iap["item_name"], "Pouch of Stars");
    EXPECT_EQ(iap["currency"], "EUR");
    EXPECT_EQ(iap["auth_data"]["market"], "gplay");
    EXPECT_EQ(iap["auth_data"]["receipt"], storeAnswers.back().receipt);
    EXPECT_EQ(iap["auth_data"]["signature"], storeAnswers.back().signature);
    EXPECT_EQ(events[2].second, fields);
}

TEST_F(InAppPurchasesTest, ForgedOrMismatchedReceiptsCreditNothing) {
    const auto forger = platform::PurchaseSignature::generate();
    ASSERT_TRUE(forger);
    // Only the store's signing key changes. InAppPurchases still checks with the built-in public
    // key, so after the restart every receipt the store writes fails the check.
    phone.run.settings().services.billing.signingKeyPem = forger->privateKeyPem;
    restart();
    signIn();
    startBilling();
    core::LogCapture log;
    EXPECT_TRUE(InAppPurchases::purchase("stars_pack_1"));
    phone.advance(2s);
    // There is no IAP event here, since the receipt was not accepted, but iap_complete still
    // reports the end. A consumable pack that fails is also answered with consumed false, so a
    // listener waiting for either signal gets one.
    EXPECT_EQ(take(), (std::vector<std::string>{"iap_clicked", "iap_complete", "purchased false stars_pack_1",
                                                "consumed false stars_pack_1"}));
    EXPECT_TRUE(log.contains("not signed by the store", core::LogLevel::Error));
    EXPECT_TRUE(InAppPurchases::purchasing.empty());

    // The forged purchase stays with the store, but no inventory lists it.
    restart();
    signIn();
    startBilling();
    EXPECT_EQ(billing().owned().size(), 1u);
    EXPECT_TRUE(InAppPurchases::inventory.empty());

    // A receipt the store did sign, but for another pack than the one it answers for.
    EXPECT_TRUE(InAppPurchases::purchase("stars_pack_2"));
    // This receipt carries a valid signature, so only the difference between the pack named inside
    // it and the one it is filed under can get it refused.
    auto swapped = signedReceipt("stars_pack_1", "token-swapped");
    swapped.productId = "stars_pack_2";
    // Emitted by hand while the purchase is in flight, ahead of the store's own answer. The
    // outcome is complete when emit returns, so the clock is not moved.
    billing().purchaseSucceeded.emit({swapped});
    EXPECT_EQ(take(), (std::vector<std::string>{"iap_clicked", "iap_complete", "purchased false stars_pack_2",
                                                "consumed false stars_pack_2"}));
    EXPECT_TRUE(log.contains("came as the purchase of \"stars_pack_2\"", core::LogLevel::Error));
}

TEST_F(InAppPurchasesTest, ARepeatedAnswerOrAnInventoryOfTheSamePurchaseCreditsOnce) {
    signIn();
    startBilling();
    billing().behaviour().consume.answer = Answer::Never;  // the pack stays owned
    EXPECT_TRUE(InAppPurchases::purchase("stars_pack_1"));
    phone.advance(2s);
    EXPECT_EQ(take(), (std::vector<std::string>{"iap_clicked", "IAP", "iap_complete",
                                                "purchased true stars_pack_1"}));
    ASSERT_EQ(storeAnswers.size(), 1u);

    // The same token arrives twice more, first as a repeated answer and then in the inventory,
    // because the pack was never consumed and the store still owns it.
    billing().purchaseSucceeded.emit({storeAnswers.front()});
    InAppPurchases::init(kProducts);  // loads the inventory again
    phone.advance(1s);
    EXPECT_TRUE(take().empty()) << "the same purchase token credits nothing more";
    EXPECT_TRUE(InAppPurchases::inventory.empty()) << "a pack credited in this run is no unclaimed one";

    // The store lists a purchase in flight before its own answer comes: one credit, whichever is first.
    billing().behaviour().purchase = PurchaseOutcome::Never;
    // The store stays silent on this purchase, so the three answers emitted below are the only
    // ones. take() then drops iap_clicked, which leaves just their effects to compare.
    EXPECT_TRUE(InAppPurchases::purchase("stars_pack_2"));
    take();
    const auto owned = signedReceipt("stars_pack_2", "token-owned-early");
    // The inventory arrives first and ends the purchase; the answer and the second inventory carry
    // the same token and add nothing. A purchase ended through the inventory sends iap_complete
    // but no IAP event.
    billing().inventoryLoaded.emit({owned});
    billing().purchaseSucceeded.emit({owned});
    billing().inventoryLoaded.emit({owned});
    EXPECT_EQ(take(), (std::vector<std::string>{"iap_complete", "purchased true stars_pack_2"}));
}

TEST_F(InAppPurchasesTest, APackThatIsNotConsumedLeavesTheFlightOnItsFirstAnswer) {
    // The simulated store does not sell this pack by default, and it must be added before billing
    // starts. Its purchase type is keep, so no consume may follow the credit.
    billing().behaviour().products.push_back({"stars_pack_4", "€19.99", "EUR"});
    signIn();
    startBilling();
    EXPECT_TRUE(InAppPurchases::purchase("stars_pack_4"));
    phone.advance(2s);
    EXPECT_EQ(take(), (std::vector<std::string>{"iap_clicked", "IAP", "iap_complete",
                                                "purchased true stars_pack_4"}));
    EXPECT_TRUE(InAppPurchases::purchasing.empty());
    EXPECT_EQ(billing().calls().count("consume"), 0u);

    InAppPurchases::init(kProducts);
    phone.advance(1s);
    EXPECT_TRUE(take().empty()) << "later inventories do not credit it again";

    EXPECT_TRUE(InAppPurchases::purchase("stars_pack_4")) << "no longer in flight";
    // The refusal brings no consumed false, unlike a failed consumable pack, because this one is
    // never consumed.
    phone.advance(2s);
    EXPECT_EQ(take(),
              (std::vector<std::string>{"iap_clicked", "iap_complete", "purchased false stars_pack_4"}))
        << "the store refuses a second one of a pack that is owned";

    restart();
    startBilling();
    EXPECT_TRUE(InAppPurchases::inventory.empty()) << "the next run knows the owned pack was credited";
    EXPECT_EQ(billing().calls().count("consume"), 0u) << "and keeps it";
}

TEST_F(InAppPurchasesTest, RefusedRequestsAndFailuresBeforeTheStore) {
    startBilling();
    // An unknown id is refused by the return value alone and emits nothing. The failures further
    // down return true first, because the request was accepted, and report their end through the
    // signals.
    EXPECT_FALSE(InAppPurchases::purchase("stars_pack_7"));
    EXPECT_TRUE(take().empty());

    auto& games = phone.run.services().gameServices();
    // A failed sign-in ends the purchase before the store is reached, which is why iap_clicked is
    // missing from the list below.
    games.behaviour().signIn.answer = Answer::Fail;
    EXPECT_TRUE(InAppPurchases::purchase("stars_pack_1"));
    phone.advance(1s);
    EXPECT_EQ(take(), (std::vector<std::string>{"iap_complete", "purchased false stars_pack_1",
                                                "consumed false stars_pack_1"}));
    EXPECT_EQ(billing().calls().count("purchase"), 0u) << "the store is not asked without a player";

    games.behaviour().signIn.answer = Answer::Never;
    EXPECT_TRUE(InAppPurchases::purchase("stars_pack_1"));
    phone.advance(6s);
    EXPECT_EQ(take(), (std::vector<std::string>{"iap_complete", "purchased false stars_pack_1",
                                                "consumed false stars_pack_1"}))
        << "a sign-in that never answers ends at its time-out";

    games.behaviour().signIn.answer = Answer::Ok;
    signIn();
    billing().behaviour().purchase = PurchaseOutcome::Cancel;
    EXPECT_TRUE(InAppPurchases::purchase("stars_pack_1"));
    phone.advance(2s);
    EXPECT_EQ(take(), (std::vector<std::string>{"iap_clicked", "iap_complete", "purchased false stars_pack_1",
                                                "consumed false stars_pack_1"}));

    billing().behaviour().purchase = PurchaseOutcome::Never;
    EXPECT_TRUE(InAppPurchases::purchase("stars_pack_1"));
    // The sign-in has a time-out, but the wait for the store has none within these ten minutes.
    // The pack stays in purchasing, and a second request for it is refused.
    phone.advance(10min, 1s);
    EXPECT_EQ(take(), std::vector<std::string>{"iap_clicked"}) << "a store that never answers ends nothing";
    EXPECT_FALSE(InAppPurchases::purchase("stars_pack_1")) << "still in flight";
}

TEST_F(InAppPurchasesTest, UnsupportedBillingStartsAtOnceAndEveryPurchaseFails) {
    phone.run.settings().services.billing.supported = false;
    restart();
    signIn();
    InAppPurchases::init(kProducts);
    EXPECT_EQ(take(), std::vector<std::string>{"started"}) << "during init itself";
    EXPECT_FALSE(InAppPurchases::isReady);
    // The whole failure happens inside this call, with no clock movement, and started is heard
    // once more ahead of it.
    EXPECT_TRUE(InAppPurchases::purchase("stars_pack_2"));
    EXPECT_EQ(take(), (std::vector<std::string>{"started", "iap_complete", "purchased false stars_pack_2",
                                                "consumed false stars_pack_2"}));
}

TEST_F(InAppPurchasesTest, AFailedInventoryEndsNoPurchaseInFlightAndAnswersOfUnknownPacksEmitNothing) {
    signIn();
    startBilling();
    // Three seconds keep both purchases in flight while the inventory fails within the first one.
    billing().behaviour().purchaseDelay = std::chrono::milliseconds(3000);
    EXPECT_TRUE(InAppPurchases::purchase("stars_pack_1"));
    EXPECT_TRUE(InAppPurchases::purchase("stars_pack_2"));
    billing().behaviour().inventory.answer = Answer::Fail;
    take();
    InAppPurchases::init(kProducts);  // a second init adds no second reporter
    phone.advance(1s);
    EXPECT_TRUE(take().empty()) << "the store may still complete them";
    EXPECT_EQ(InAppPurchases::purchasing, (std::vector<std::string>{"stars_pack_1", "stars_pack_2"}));

    // Each purchase gets one outcome, its own, and its consume.
    billing().behaviour().inventory.answer = Answer::Ok;
    // The clock now stands at 4 s, past the 3 s delay. Both purchases are credited before the
    // first consume is answered, so the consumed entries come together at the end.
    phone.advance(3s);
    EXPECT_EQ(take(), (std::vector<std::string>{"IAP", "iap_complete", "purchased true stars_pack_1", "IAP",
                                                "iap_complete", "purchased true stars_pack_2",
                                                "consumed true stars_pack_1", "consumed true stars_pack_2"}));
    EXPECT_TRUE(InAppPurchases::purchasing.empty());
    EXPECT_TRUE(billing().owned().empty());

    core::LogCapture log;
    // Sends each kind of store answer for a pack missing from the configuration. The receipts are
    // properly signed, so it is the unknown id that keeps them from emitting anything.
    billing().purchaseFailed.emit("stars_pack_77", "cancelled");
    billing().purchaseSucceeded.emit({signedReceipt("stars_pack_77", "token-77")});
    billing().consumed.emit("stars_pack_77");
    billing().inventoryLoaded.emit({signedReceipt("stars_pack_77", "token-77")});
    EXPECT_TRUE(take().empty());
    EXPECT_TRUE(log.contains("\"stars_pack_77\", which is no star pack", core::LogLevel::Error));
}

TEST_F(InAppPurchasesTest, ACreditedPackTheStoreStillListsIsConsumedAgainNextRunNotCreditedAgain) {
    signIn();
    startBilling();
    // The credit goes through but the consume fails, which leaves a pack that is both credited and
    // still owned.
    billing().behaviour().consume.answer = Answer::Fail;
    EXPECT_TRUE(InAppPurchases::purchase("stars_pack_1"));
    phone.advance(2s);
    EXPECT_EQ(take(),
              (std::vector<std::string>{"iap_clicked", "IAP", "iap_complete", "purchased true stars_pack_1",
                                        "consumed false stars_pack_1"}));
    ASSERT_EQ(billing().owned().size(), 1u);

    restart();
    // Not startBilling(), which accepts only started: this start also consumes the leftover pack.
    // The consume succeeds without being set up again, so the failing behaviour did not outlast
    // the restart.
    InAppPurchases::init(kProducts);
    phone.advance(1s);
    EXPECT_EQ(take(), (std::vector<std::string>{"started", "consumed true stars_pack_1"}));
    EXPECT_TRUE(InAppPurchases::inventory.empty()) << "no unclaimed pack: it was credited";
    EXPECT_TRUE(billing().owned().empty());

    // A purchase whose answer the game never heard (it ended before) is an unclaimed one.
    restart();
    // Buys from the store directly, before InAppPurchases::init in this run. The store ends up
    // owning a pack with no credit on record, as after a game that closed too early.
    billing().start(platform::SimulatedBilling::builtInPublicKey());
    phone.advance(1s);
    billing().purchase("stars_pack_2");
    phone.advance(1s);
    startBilling();
    // A pack without a credit is only listed, together with its token. It is not consumed at this
    // point, since that would take it from the store before anyone had credited it.
    ASSERT_EQ(InAppPurchases::inventory.size(), 1u);
    EXPECT_EQ(InAppPurchases::inventory[0].id, "stars_pack_2");
    EXPECT_FALSE(InAppPurchases::inventory[0].purchaseToken.empty());
    EXPECT_EQ(billing().calls().count("consume"), 0u) << "claiming it is the purchase controller's";
}

TEST_F(InAppPurchasesTest, ASuccessWhoseCreditWasNotSavedIsHandedOverOnceAtTheNextStart) {
    signIn();
    startBilling();
    // The purchased signal still reports true, but the token does not reach credited. The consume
    // goes ahead as well, so no later inventory can bring the purchase back.
    saveCredits = false;  // the game's save fails after the store's answer
    EXPECT_TRUE(InAppPurchases::purchase("stars_pack_2"));
    phone.advance(2s);
    ASSERT_EQ(take(),
              (std::vector<std::string>{"iap_clicked", "IAP", "iap_complete", "purchased true stars_pack_2",
                                        "consumed true stars_pack_2"}));
    ASSERT_TRUE(billing().owned().empty()) << "consumed: only the ledger knows of it now";
    const std::string token = tokenOf(storeAnswers.back());
    EXPECT_TRUE(InAppPurchases::takeUnclaimed().empty()) << "answered in this run: its credit is on its way";

    saveCredits = true;
    restart();
    // Only started is heard at this start: a lost success is offered through takeUnclaimed() and
    // not by another purchased signal. That is also why credited stays without the token, although
    // saving works again.
    startBilling();
    auto unclaimed = InAppPurchases::takeUnclaimed();
    ASSERT_EQ(unclaimed.size(), 1u);
    EXPECT_EQ(unclaimed[0].id, "stars_pack_2");
    EXPECT_EQ(unclaimed[0].purchaseToken, token);
    EXPECT_FALSE(InAppPurchases::isOwned(token)) << "nothing left to consume";
    EXPECT_TRUE(InAppPurchases::takeUnclaimed().empty()) << "handed over once per run";

    // The start that hands it over may die before its save too: it comes again until a start finds it
    // credited, and then the ledger lets it go.
    restart();
    // The previous start handed the purchase over, but the token never got into credited, so this
    // one must offer it again.
    startBilling();
    ASSERT_EQ(InAppPurchases::takeUnclaimed().size(), 1u);
    // Plays the game saving its credit. The next start learns of it through the callback given to
    // useServices and drops the entry from the ledger.
    credited.insert(token);
    restart();
    startBilling();
    EXPECT_TRUE(InAppPurchases::takeUnclaimed().empty());
    // A missing key is read as empty text, so this holds whether the ledger removed the whole
    // entry or only this token.
    EXPECT_EQ(ledger().get("answeredPurchases").value_or("").find(token), std::string::npos);
    EXPECT_FALSE(InAppPurchases::isStillNeeded(token)) << "consumed and settled: the record may drop it";
}

TEST_F(InAppPurchasesTest, TheEarlierVersionsLedgerCountsAsCredited) {
    // The store completed a purchase; the earlier version credited it and wrote its token, with one of a
    // purchase consumed since, in its own form: a plain list of tokens.
    billing().start(platform::SimulatedBilling::builtInPublicKey());
    phone.advance(1s);
    billing().purchase("stars_pack_1");
    phone.advance(1s);
    ASSERT_EQ(billing().owned().size(), 1u);
    const std::string token = tokenOf(billing().owned().front());
    std::string text;
    // One token belongs to a pack the store still owns, the other to nothing the store lists. The
    // first has to be honoured until its pack is consumed.
    ASSERT_TRUE(platform::ValueText::write(Json::array({token, "token-consumed-long-ago"}), text));
    ledger().set("creditedPurchaseTokens", text);
    // Written out before the restart, which reads the ledger from the saved data.
    ASSERT_TRUE(ledger().flush());

    restart();
    // The credited set is empty in this test, so only the old token list can keep the owned pack
    // from being credited again.
    InAppPurchases::init(kProducts);
    phone.advance(1s);
    EXPECT_EQ(take(), (std::vector<std::string>{"started", "consumed true stars_pack_1"}))
        << "not credited again, consumed again";
    EXPECT_TRUE(InAppPurchases::takeUnclaimed().empty());
    EXPECT_TRUE(billing().owned().empty());

    // Another restart, so that the key's absence is seen in what the ledger saved and not just in
    // the state of the run that consumed the pack.
    restart();
    EXPECT_FALSE(ledger().contains("creditedPurchaseTokens")) << "every token it held is consumed";
}

}  // namespace
}  // namespace plimora
