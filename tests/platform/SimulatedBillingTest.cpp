/*
 * Runs the simulated store through start, loading, purchase and consume, and compares its answers
 * with the scripted ones. A fixture turns each answer into a line of text and keeps the latest
 * lists, so a test makes a request, advances the run and compares the lines. Purchases live in the
 * test's directory, which lets a restart of the run show what the store remembers. Billing has to
 * be started, and its "ready" heard, before loads are answered normally. The last test covers the
 * signatures themselves with malformed keys and signatures.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "core/Log.h"
#include "platform/LocalStore.h"
#include "platform/PurchaseSignature.h"
#include "platform/SimulatedBilling.h"
#include "platform/ValueText.h"
#include "support/RunRestart.h"

using namespace std::chrono_literals;
using platform::Answer;
using platform::OwnedPurchase;
using platform::PurchaseOutcome;

namespace {

// Listens to every billing answer and writes it down as one line each.
struct BillingFixture {
    // Declared first because the run is built on its path; it stays in place across restarts, and
    // the stored purchases with it.
    support::TempDir dir;
    support::RunRestart run{dir.path()};
    std::vector<std::string> heard;
    std::vector<OwnedPurchase> lastPurchases;
    std::vector<OwnedPurchase> lastInventory;
    std::vector<platform::ProductDetails> lastDetails;
    // Declared last so that the connections are dropped before the lists that their callbacks
    // write to.
    std::vector<core::ScopedConnection> connections;

    BillingFixture() { listen(); }

    platform::SimulatedBilling& billing() { return run.services().billing(); }

    // Asks the run for its billing object again on every call, so after a restart the handlers are
    // attached to the current one. Old connections are cleared first, otherwise an answer could be
    // written down twice.
    void listen() {
        connections.clear();
        auto& b = billing();
        connections.emplace_back(b.ready.connect([this] { heard.emplace_back("ready"); }));
        connections.emplace_back(b.unsupported.connect([this] { heard.emplace_back("unsupported"); }));
        connections.emplace_back(
            b.detailsLoaded.connect([this](const std::vector<platform::ProductDetails>& details) {
                // The list belongs to the sender and is passed by reference, so a copy is kept for
                // checks made after the callback has returned.
                lastDetails = details;
                heard.push_back("details:" + std::to_string(details.size()));
            }));
        connections.emplace_back(b.detailsFailed.connect(
            [this](const std::string& why) { heard.push_back("detailsFailed:" + why); }));
        connections.emplace_back(b.inventoryLoaded.connect([this](const std::vector<OwnedPurchase>& owned) {
            lastInventory = owned;
            heard.push_back("inventory:" + std::to_string(owned.size()));
        }));
        connections.emplace_back(b.inventoryFailed.connect(
            [this](const std::string& why) { heard.push_back("inventoryFailed:" + why); }));
        connections.emplace_back(b.purchaseSucceeded.connect([this](std::vector<OwnedPurchase> bought) {
            lastPurchases = bought;
            // Reading front() relies on a successful purchase carrying at least one entry.
            heard.push_back("purchased:" + bought.front().productId);
        }));
        connections.emplace_back(
            b.purchaseFailed.connect([this](const std::string& id, const std::string& why) {
                heard.push_back("purchaseFailed:" + id + ":" + why);
            }));
        connections.emplace_back(
            b.consumed.connect([this](const std::string& id) { heard.push_back("consumed:" + id); }));
        connections.emplace_back(
            b.consumeFailed.connect([this](const std::string& id, const std::string& why) {
                heard.push_back("consumeFailed:" + id + ":" + why);
            }));
    }

    // Expects an empty list of lines, because "ready" must be the only one afterwards. The ASSERT
    // leaves just this helper, not the calling test, so after a failure the lines are not cleared
    // and the test goes on.
    void startBilling() {
        billing().start(run.settings().ids.billingPublicKey);
        run.advance(1s);
        ASSERT_EQ(heard, std::vector<std::string>{"ready"});
        heard.clear();
    }

    // The order is needed: lines from the old run are dropped before startBilling() compares the
    // list exactly, and the listeners are attached before the start so that "ready" is heard.
    void restart() {
        run.restart();
        heard.clear();
        listen();
        startBilling();
    }
};

}  // namespace

// Every listener of an answer reads the one list the store sent, not a copy of its own.
TEST(SimulatedBilling, ListenersOfAnAnswerShareOneList) {
    BillingFixture f;
    f.startBilling();
    // Holds addresses, since equal contents would not show whether the list was copied. They are
    // only compared and never read through, because the list may be gone after the answer.
    std::vector<const void*> lists;
    for (int i = 0; i < 2; ++i) {
        f.connections.emplace_back(f.billing().detailsLoaded.connect(
            [&lists](const std::vector<platform::ProductDetails>& details) { lists.push_back(&details); }));
    }
    f.billing().loadDetails({"stars_pack_1"});
    f.run.advance(1s);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0], lists[1]);
}

TEST(SimulatedBilling, PurchaseIsSignedOwnedAcrossRunsUntilConsumed) {
    BillingFixture f;
    f.startBilling();
    // A product the store does not know is left out of the answer rather than making the whole
    // request fail, so two names give "details:1".
    f.billing().loadDetails({"stars_pack_2", "not_in_store"});
    f.run.advance(1s);
    ASSERT_EQ(f.heard, std::vector<std::string>{"details:1"});
    EXPECT_EQ(f.lastDetails[0].productId, "stars_pack_2");
    EXPECT_EQ(f.lastDetails[0].price, "€4.99");
    EXPECT_EQ(f.lastDetails[0].currency, "EUR");

    f.heard.clear();
    f.billing().purchase("stars_pack_2");
    f.run.advance(1s);
    ASSERT_EQ(f.heard, std::vector<std::string>{"purchased:stars_pack_2"});
    // Taken as a copy, to be compared with what the store returns after the restart.
    const OwnedPurchase bought = f.lastPurchases.front();
    EXPECT_EQ(platform::Json::parse(bought.receipt)["productId"], "stars_pack_2");
    const std::string& storeKey = platform::SimulatedBilling::builtInPublicKey();
    // The check uses the store's built-in public key and not the one in the settings, because with
    // default settings the receipt is signed with the built-in private key.
    EXPECT_TRUE(platform::PurchaseSignature::verify(storeKey, bought.receipt, bought.signature));
    std::string forged = bought.receipt;
    // The replaced part is 12 characters long, as is its replacement, so the forged receipt
    // differs from the signed one in a single digit.
    forged.replace(forged.find("stars_pack_2"), 12, "stars_pack_4");
    EXPECT_FALSE(platform::PurchaseSignature::verify(storeKey, forged, bought.signature));

    f.restart();  // the store remembers what the player owns, like the real one
    f.billing().loadInventory();
    f.run.advance(1s);
    ASSERT_EQ(f.heard, std::vector<std::string>{"inventory:1"});
    EXPECT_EQ(f.lastInventory[0].receipt, bought.receipt);
    EXPECT_EQ(f.lastInventory[0].signature, bought.signature);

    f.heard.clear();
    // The three requests are made without advancing time in between and are answered in order. The
    // purchase fails because the pack is still owned, the first consume gives it up, and the
    // second finds nothing left to consume.
    f.billing().purchase("stars_pack_2");
    f.billing().consume("stars_pack_2");
    f.billing().consume("stars_pack_2");
    f.run.advance(1s);
    EXPECT_EQ(f.heard,
              (std::vector<std::string>{"purchaseFailed:stars_pack_2:already owned", "consumed:stars_pack_2",
                                        "consumeFailed:stars_pack_2:not owned"}));

    // A second restart shows that consuming was stored too, and not just applied in memory.
    f.restart();
    f.billing().loadInventory();
    f.run.advance(1s);
    EXPECT_EQ(f.heard, std::vector<std::string>{"inventory:0"});
}

TEST(SimulatedBilling, ReceiptIsStampedByTheRunsCalendarClock) {
    BillingFixture f;
    f.startBilling();
    // The clock is set in seconds while the receipt holds milliseconds, so 2,000,000,000 becomes
    // 2,000,000,000,000.
    f.run.wallClock().set(2'000'000'000.0);  // 2033, far from the machine's date
    f.billing().purchase("stars_pack_2");
    f.run.advance(1s);
    ASSERT_EQ(f.heard, std::vector<std::string>{"purchased:stars_pack_2"});
    const platform::Json receipt = platform::Json::parse(f.lastPurchases.front().receipt);
    ASSERT_TRUE(receipt["purchaseTime"].is_number_integer());
    const auto stamped = receipt["purchaseTime"].get<std::int64_t>();
    // The stamp may fall anywhere in the second that passed while the purchase was answered, hence
    // a range of 1,000 ms instead of an exact value.
    EXPECT_GE(stamped, 2'000'000'000'000);
    EXPECT_LE(stamped, 2'000'000'001'000);
}

TEST(SimulatedBilling, PurchaseOutcomesAsScripted) {
    struct Case {
        PurchaseOutcome outcome;
        std::chrono::milliseconds delay;
        std::vector<std::string> after1s;
        std::vector<std::string> after20s;
    };
    // Each row gives the lines heard after 1 s and after 20 s in total. The row with a 10 s delay
    // is the one where the two differ: nothing at first, then a purchase that still succeeds. For
    // the others the second check shows that no further answer follows.
    const Case cases[] = {
        {PurchaseOutcome::Ok, 300ms, {"purchased:stars_pack_1"}, {"purchased:stars_pack_1"}},
        {PurchaseOutcome::Fail,
         300ms,
         {"purchaseFailed:stars_pack_1:payment declined"},
         {"purchaseFailed:stars_pack_1:payment declined"}},
        {PurchaseOutcome::Cancel,
         300ms,
         {"purchaseFailed:stars_pack_1:cancelled"},
         {"purchaseFailed:stars_pack_1:cancelled"}},
        {PurchaseOutcome::Ok, 10s, {}, {"purchased:stars_pack_1"}},  // late
        {PurchaseOutcome::Never, 300ms, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        BillingFixture f;
        f.startBilling();
        f.billing().behaviour().purchase = c.outcome;
        f.billing().behaviour().purchaseDelay = c.delay;
        f.billing().purchase("stars_pack_1");
        f.run.advance(1s);
        EXPECT_EQ(f.heard, c.after1s);
        // Added to the 1 s already passed, this makes the 20 s of the second column.
        f.run.advance(19s, 100ms);
        EXPECT_EQ(f.heard, c.after20s);
    }
}

TEST(SimulatedBilling, PurchasesOfDifferentPacksCanEndOutOfOrder) {
    BillingFixture f;
    f.startBilling();
    // A delay given for a product takes the place of the general one. Pack 1 is requested first
    // but due at 900 ms, so pack 3, due at 100 ms, is answered before it.
    f.billing().behaviour().purchaseDelayByProduct = {{"stars_pack_1", 900ms}, {"stars_pack_3", 100ms}};
    f.billing().purchase("stars_pack_1");
    f.billing().purchase("stars_pack_3");
    f.run.advance(2s);
    EXPECT_EQ(f.heard, (std::vector<std::string>{"purchased:stars_pack_3", "purchased:stars_pack_1"}));
}

TEST(SimulatedBilling, StartAndLoadsFailOrNeverAnswerAsScripted) {
    struct Case {
        const char* name;
        std::function<void(platform::BillingBehaviour&)> script;
        std::vector<std::string> expected;
    };
    // Each row changes one setting and leaves the rest at their defaults, so the loads it does not
    // touch still answer with four products and an empty inventory. A store that is not supported
    // and a start that fails both reach the listener as "unsupported".
    const Case cases[] = {
        {"not supported", [](auto& b) { b.supported = false; }, {"unsupported"}},
        {"start fails", [](auto& b) { b.start.answer = Answer::Fail; }, {"unsupported"}},
        {"start never answers", [](auto& b) { b.start.answer = Answer::Never; }, {}},
        {"details fail",
         [](auto& b) { b.details.answer = Answer::Fail; },
         {"ready", "detailsFailed:store unreachable", "inventory:0"}},
        {"details never answer", [](auto& b) { b.details.answer = Answer::Never; }, {"ready", "inventory:0"}},
        {"inventory fails",
         [](auto& b) { b.inventory.answer = Answer::Fail; },
         {"ready", "details:4", "inventoryFailed:store unreachable"}},
        {"inventory never answers",
         [](auto& b) { b.inventory.answer = Answer::Never; },
         {"ready", "details:4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BillingFixture f;
        // Applied before start(), because some rows script the answer to the start itself.
        c.script(f.billing().behaviour());
        // Support can be asked before the start and follows the scripted flag directly.
        EXPECT_EQ(f.billing().isSupported(), f.billing().behaviour().supported);
        f.billing().start(f.run.settings().ids.billingPublicKey);
        f.run.advance(1s);
        // Each request gets its own second, so its answer arrives before the next request is made
        // and the expected order is fixed.
        f.billing().loadDetails({"stars_pack_1", "stars_pack_2", "stars_pack_3", "stars_pack_4"});
        f.run.advance(1s);
        f.billing().loadInventory();
        f.run.advance(1s);
        // Before a start that answered, the store refuses loads.
        if (f.heard.empty() || f.heard.front() != "ready") {
            // Only the refusals that mention "not started" are removed. Any other unexpected line
            // stays and fails the comparison.
            std::erase_if(f.heard, [](const std::string& line) {
                return line.find("not started") != std::string::npos;
            });
        }
        EXPECT_EQ(f.heard, c.expected);
        // The start call and its key are recorded whatever the scripted answer, even when there is
        // none.
        EXPECT_EQ(f.billing().calls().last("start")->args["publicKey"],
                  f.run.settings().ids.billingPublicKey);
    }
}

TEST(SimulatedBilling, ConsumeFailsOrNeverAnswersAsScripted) {
    for (Answer answer : {Answer::Fail, Answer::Never}) {
        BillingFixture f;
        f.startBilling();
        // The pack is bought while the behaviour is still the default; only the consume that
        // follows is scripted to go wrong.
        f.billing().purchase("stars_pack_1");
        f.run.advance(1s);
        f.heard.clear();
        f.billing().behaviour().consume.answer = answer;
        f.billing().consume("stars_pack_1");
        f.run.advance(5s);
        // A failure is reported with its reason, whereas a store that never answers leaves the
        // caller with no line at all.
        EXPECT_EQ(f.heard, answer == Answer::Fail
                               ? std::vector<std::string>{"consumeFailed:stars_pack_1:store error"}
                               : std::vector<std::string>{});
        EXPECT_EQ(f.billing().owned().size(), 1u) << "a failed consume keeps the pack owned";
    }
}

// Records damaged on disk (a member missing or of the wrong type) are skipped with a logged error instead of
// crashing every start, and stay stored: consuming the intact purchase keeps them as they were.
TEST(SimulatedBilling, DamagedStoredPurchasesAreSkippedAndKept) {
    BillingFixture f;
    f.startBilling();
    f.billing().purchase("stars_pack_1");
    f.run.advance(1s);
    ASSERT_EQ(f.heard, std::vector<std::string>{"purchased:stars_pack_1"});
    // Six records that cannot be used, at positions 0 to 5. The first shares its product id with
    // the intact purchase, so consuming by id alone would delete it as well.
    const platform::Json damaged = {
        {{"productId", "stars_pack_1"}, {"receipt", 7}},  // the same pack, but not one the inventory shows
        {{"productId", 5}, {"receipt", "r"}, {"signature", "s"}},
        {{"productId", "stars_pack_2"}, {"receipt", 1}},
        {{"productId", "stars_pack_3"}, {"signature", false}},
        {{"receipt", "r"}},
        "not a record",
    };
    {
        // Opens the store's own file beside the running billing, to plant the records as if they
        // had been damaged on disk.
        auto store = platform::LocalStore::open(f.dir.path(), "simulated-billing");
        platform::Json list = platform::ValueText::read(store->get("owned").value_or(""), nullptr);
        ASSERT_TRUE(list.is_array());
        ASSERT_EQ(list.size(), 1u);
        // The genuine record is kept, signature included, since it must still be accepted after
        // the restart.
        const platform::Json bought = list[0];
        list = damaged;
        // Placed last, at position 6, so the intact record is found only if reading goes on past
        // each damaged one.
        list.push_back(bought);
        std::string text;
        ASSERT_TRUE(platform::ValueText::write(list, text));
        store->set("owned", text);
        // The list has to be on disk before the restart, which reads it from there.
        ASSERT_TRUE(store->flush());
    }
    // Capturing begins before the restart, so that errors logged while the stored purchases are
    // read again are caught.
    core::LogCapture log;
    f.restart();
    const auto owned = f.billing().owned();
    ASSERT_EQ(owned.size(), 1u);
    EXPECT_EQ(owned[0].productId, "stars_pack_1");
    // Every damaged record must be reported by its position, which lets someone find it in the
    // stored list.
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(log.contains("owned purchase " + std::to_string(i), core::LogLevel::Error)) << i;
    }

    f.heard.clear();
    f.billing().consume("stars_pack_1");
    f.run.advance(1s);
    EXPECT_EQ(f.heard, std::vector<std::string>{"consumed:stars_pack_1"});
    auto store = platform::LocalStore::open(f.dir.path(), "simulated-billing");
    // The stored list is read back from disk. It must equal the six damaged records in their old
    // order, with only the consumed purchase gone.
    EXPECT_EQ(platform::ValueText::read(store->get("owned").value_or(""), nullptr), damaged);
}

TEST(PurchaseSignature, MalformedKeysAndSignaturesNeverVerify) {
    const auto pair = platform::PurchaseSignature::generate();
    ASSERT_TRUE(pair);
    const auto signature = platform::PurchaseSignature::sign(pair->privateKeyPem, "receipt");
    ASSERT_TRUE(signature);
    // The matching key and signature are checked first. Without this, a verify() that refused
    // everything would pass all the checks below.
    EXPECT_TRUE(platform::PurchaseSignature::verify(pair->publicKeyBase64, "receipt", *signature));
    core::LogCapture log;
    const std::string otherKey = platform::SimulatedBilling::builtInPublicKey();
    // A well-formed key from a different pair must fail as well, so the result depends on the key
    // itself and not just on its format.
    EXPECT_FALSE(platform::PurchaseSignature::verify(otherKey, "receipt", *signature));
    EXPECT_FALSE(platform::PurchaseSignature::verify("not base64!", "receipt", *signature));
    // This is valid base64 but not a key, so it gets past the decoding and has to be refused when
    // the key is read.
    EXPECT_FALSE(platform::PurchaseSignature::verify("AAAA", "receipt", *signature));
    EXPECT_FALSE(platform::PurchaseSignature::verify(pair->publicKeyBase64, "receipt", ""));
    EXPECT_FALSE(platform::PurchaseSignature::verify(pair->publicKeyBase64, "receipt", "@@@@"));
    // Signing with text that is no private key gives no signature instead of throwing.
    EXPECT_FALSE(platform::PurchaseSignature::sign("no key", "receipt"));
    // The two built-in keys are separate values, and receipts verify only while they belong
    // together.
    EXPECT_EQ(platform::PurchaseSignature::publicKeyOf(platform::SimulatedBilling::builtInSigningKey()),
              platform::SimulatedBilling::builtInPublicKey());
}
