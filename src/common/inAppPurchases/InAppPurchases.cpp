/*
 * Sells the configured packs through the store's billing and tracks each purchase by its token, so
 * that it is credited neither twice nor not at all. useServices loads the saved ledger; init
 * builds the records and starts billing, whose events lead from product details to the inventory
 * and then to readiness. A press waits for sign-in and readiness, and the store's answer is
 * verified, entered in the ledger and emitted, after which a consumable is consumed. Owned
 * purchases that no press waits for are collected until takeUnclaimed hands them over.
 */
#include "common/inAppPurchases/InAppPurchases.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "core/Log.h"
#include "platform/JsonRead.h"
#include "platform/LocalStore.h"
#include "platform/PurchaseSignature.h"
#include "platform/ValueText.h"

namespace plimora {

namespace {

InAppPurchases::Services services;
// The last list handed to init, for the restart a purchase may need.
platform::Json products = platform::Json::array();
// Purchases the store answered (token to pack id), kept in the ledger until a later run finds their credit
// in the game's record: a run that died before its save still gets them credited. Mirrors the stored
// ledger: a removal whose flush failed is put back.
std::map<std::string, std::string> ledger;
// Tokens the earlier version's ledger holds: it wrote them as credited, and its game state keeps no record
// of its own to say otherwise, so they count as credited until the store no longer lists them.
std::set<std::string> earlierVersionCredited;
// The purchases answered (emitted as successes or handed over for crediting) in this run.
std::set<std::string> answeredThisRun;
// The tokens the store's last inventory of this run listed; none before the first.
std::optional<std::set<std::string>> ownedTokens;
// Credited consumables the store still listed, asked to be consumed again once in this run.
std::set<std::string> consumedAgain;
// Consumes asked of the store and not answered yet: an inventory in between asks for none again.
std::set<std::string> consuming;
// Purchases that wait for a sign-in or a billing start: already under way for a second press.
std::set<std::string> waitingPurchases;
// Set by the first takeUnclaimed, so the ledger is settled against the game's record once per run.
bool ledgerTaken = false;
std::vector<core::ScopedConnection> handlers;
core::ScopedConnection completeReporter;

// An unknown price or currency is reported as null, so the member is present either way.
platform::Json orNull(const std::optional<std::string>& text) {
    return text ? platform::Json(*text) : platform::Json();
}

// The earlier version's key: a list of the tokens it credited.
constexpr const char* kEarlierLedgerKey = "creditedPurchaseTokens";
// An object from token to pack id: the purchases answered whose credit may not be saved yet.
constexpr const char* kLedgerKey = "answeredPurchases";

}  // namespace

void InAppPurchases::useServices(Services given) {
    services = std::move(given);
    // Emptied before the check below: without a ledger store, nothing from an earlier call stays
    // known.
    ledger.clear();
    earlierVersionCredited.clear();
    if (!services.creditLedger) return;
    if (const auto text = services.creditLedger->get(kEarlierLedgerKey)) {
        const Json tokens =
            platform::ValueText::read(*text, Json::array(), "billing: earlier credited purchases");
        if (tokens.is_array()) {
            for (const auto& token : tokens)
                if (token.is_string()) earlierVersionCredited.insert(token.get<std::string>());
        }
    }
    if (const auto text = services.creditLedger->get(kLedgerKey)) {
        const Json answered = platform::ValueText::read(*text, Json::object(), "billing: answered purchases");
        if (!answered.is_object()) {
            core::Log::error("billing: the answered purchases are no object; none is known");
            return;
        }
        for (const auto& [token, id] : answered.items()) {
            // One bad entry costs only itself; the others are still taken.
            if (id.is_string() && !token.empty()) {
                ledger.emplace(token, id.get<std::string>());
            } else {
                core::Log::error("billing: an answered purchase names no pack (" + id.dump() + "); skipped");
            }
        }
    }
}

bool InAppPurchases::writeLedger() {
    // With no store there is nothing that could fail, and true keeps settleLedger from putting its
    // removals back.
    if (!services.creditLedger) return true;
    std::string answered;
    std::string earlier;
    // Both texts are made before either is stored, so a failed conversion leaves the stored pair
    // as it was.
    if (!platform::ValueText::write(Json(ledger), answered) ||
        !platform::ValueText::write(Json(earlierVersionCredited), earlier))
        return false;
    services.creditLedger->set(kLedgerKey, answered);
    if (earlierVersionCredited.empty()) {
        services.creditLedger->remove(kEarlierLedgerKey);
    } else {
        services.creditLedger->set(kEarlierLedgerKey, earlier);
    }
    // Success is judged by the flush, not by the set calls: only then does the caller treat the
    // change as saved.
    if (services.creditLedger->flush()) return true;
    core::Log::error(
        "billing: the answered purchases could not be saved; a credit the game does not save "
        "in this run may be lost");
    return false;
}

bool InAppPurchases::isCredited(const std::string& token) {
    if (earlierVersionCredited.count(token)) return true;
    if (!services.isCredited) {
        core::Log::error("billing: no record of credited purchases was handed over; none counts as credited");
        return false;
    }
    return services.isCredited(token);
}

// Wider than isCredited: it also covers the time between announcing a purchase and the game's
// record showing its credit.
bool InAppPurchases::isHandedOut(const std::string& token) {
    return answeredThisRun.count(token) > 0 || isCredited(token);
}

// Call this before the purchase is announced, so that a token met again during the announcement
// already counts as handed out. A failed write does not stop the purchase; it only loses the cover
// for a run that ends before the game saves.
void InAppPurchases::answer(const std::string& token, const InAppPurchaseConfig& record) {
    answeredThisRun.insert(token);
    ledger[token] = record.id;
    static_cast<void>(writeLedger());
}

// Expects the full set of tokens from one inventory. With A and B on the earlier list and only B
// owned, A is dropped and the ledger written; with both owned nothing is written.
void InAppPurchases::forgetConsumedEarlierTokens(const std::set<std::string>& owned) {
    // All of them are from earlier runs, so an inventory of this run that lacks one saw it consumed.
    const auto removed =
        std::erase_if(earlierVersionCredited, [&](const auto& token) { return !owned.count(token); });
    if (removed > 0) static_cast<void>(writeLedger());
}

void InAppPurchases::settleLedger() {
    // A credit the record holds for a purchase not answered in this run came with the saved game state.
    std::map<std::string, std::string> settled;
    for (auto it = ledger.begin(); it != ledger.end();) {
        // A purchase answered in this run stays even when its credit shows in the record, because
        // that credit may not be saved yet.
        if (!answeredThisRun.count(it->first) && isCredited(it->first)) {
            // Copied before the erase, which ends the iterator's entry and returns the next one.
            settled.insert(*it);
            it = ledger.erase(it);
        } else {
            ++it;
        }
    }
    // With t1 credited and t2 not, t1 leaves; if the write fails, the merge brings t1 back so that
    // memory again matches what is stored.
    if (!settled.empty() && !writeLedger()) ledger.merge(settled);
}

// Before the first inventory the answer is false: not known to be owned.
bool InAppPurchases::isOwned(const std::string& token) {
    return ownedTokens && ownedTokens->count(token) > 0;
}

// Leans the other way from isOwned: before the first inventory each token counts as needed. Later
// one is needed while the store lists it, this run answered it or the ledger holds it.
bool InAppPurchases::isStillNeeded(const std::string& token) {
    return !ownedTokens || ownedTokens->count(token) > 0 || answeredThisRun.count(token) > 0 ||
           ledger.count(token) > 0;
}

void InAppPurchases::report(const std::string& name, const Json& params) {
    if (!services.reportEvent) {
        core::Log::debug("billing: no analytics, dropped \"" + name + "\"");
        return;
    }
    services.reportEvent(name, params);
}

InAppPurchases::Json InAppPurchases::purchaseFields(const InAppPurchaseConfig& record) {
    return {{"purchased_product", record.id},
            {"purchased_amount", record.field("value")},
            {"USD_price", record.field("price")},
            {"local_price", orNull(record.localPrice)},
            {"transaction_currency", orNull(record.currency)}};
}

// May run again, as purchase does with the kept list when billing is not ready. The records are
// then rebuilt, so pointers from find end here and the store's prices are gone until new details
// arrive.
void InAppPurchases::init(const Json& list) {
    products = list.is_array() ? list : Json::array();
    if (!list.is_array()) core::Log::error("configuration: in_app_purchases is not a list; no star packs");
    config.clear();
    for (std::size_t i = 0; i < products.size(); ++i) {
        auto record = InAppPurchaseConfig::fromEntry(products[i], i);
        if (!record) continue;
        if (find(record->id)) {
            core::Log::error("configuration: in_app_purchases lists \"" + record->id +
                             "\" twice; the first counts");
            continue;
        }
        config.push_back(std::move(*record));
    }
    // Connected once, however often init runs; a second connection would report each outcome
    // twice.
    if (!isInitiated) {
        isInitiated = true;
        // Put first, so that the report precedes every reaction to the purchase, whoever connected earlier.
        completeReporter = purchased.connect(
            [](bool, const InAppPurchaseConfig& record) { report("iap_complete", purchaseFields(record)); },
            true);
    }
    isSupport = services.billing && services.billing->isSupported();
    if (!isSupport) {
        isReady = false;
        // Emitted on failure too: listeners tell the outcome by isReady, and a waiting purchase
        // would otherwise hang.
        started.emit();
        return;
    }
    // A set instance also marks the handlers as connected, so a repeated init only starts billing
    // again.
    if (!instance) {
        instance = services.billing;
        handlers.emplace_back(instance->ready.connect(onAndroidReady));
        handlers.emplace_back(instance->unsupported.connect(onAndroidUnsupported));
        handlers.emplace_back(instance->detailsLoaded.connect(onAndroidItemDetails));
        handlers.emplace_back(instance->detailsFailed.connect(onAndroidDetailsFailed));
        handlers.emplace_back(instance->inventoryLoaded.connect(onAndroidInventoryLoaded));
        handlers.emplace_back(instance->inventoryFailed.connect(onAndroidInventoryFailed));
        handlers.emplace_back(instance->purchaseSucceeded.connect(onAndroidPurchaseSuccess));
        handlers.emplace_back(instance->purchaseFailed.connect(onAndroidPurchaseFailed));
        handlers.emplace_back(instance->consumed.connect(onAndroidItemConsumed));
        handlers.emplace_back(instance->consumeFailed.connect(onAndroidConsumeFailed));
    }
    instance->start(services.publicKey);
}

// The pointer leads into config and ends with the next init or reset. Code that emits a signal
// must copy the record first if it needs it afterwards.
InAppPurchaseConfig* InAppPurchases::find(const std::string& id) {
    auto it = std::find_if(config.begin(), config.end(), [&](const auto& record) { return record.id == id; });
    return it == config.end() ? nullptr : &*it;
}

InAppPurchaseConfig* InAppPurchases::recordOfAnswer(const std::string& id, const char* answer) {
    InAppPurchaseConfig* record = find(id);
    if (!record) {
        core::Log::error(std::string("billing: the store's ") + answer + " names the product \"" + id +
                         "\", which is no star pack of the configuration; ignored");
    }
    return record;
}

bool InAppPurchases::isPurchasing(const std::string& id) {
    return std::find(purchasing.begin(), purchasing.end(), id) != purchasing.end();
}

// Gives the token under which a purchase is credited, or nothing when signature, receipt or
// product do not fit.
std::optional<std::string> InAppPurchases::verifiedToken(const platform::OwnedPurchase& purchase,
                                                         const InAppPurchaseConfig& record) {
    // The signature covers the raw receipt text, so it is checked before anything in that text is
    // read.
    if (!platform::PurchaseSignature::verify(services.publicKey, purchase.receipt, purchase.signature)) {
        core::Log::error("billing: the purchase of \"" + record.id +
                         "\" is not signed by the store for this app; not credited");
        return std::nullopt;
    }
    const auto receipt = platform::JsonRead::parse(purchase.receipt, "billing: purchase receipt");
    if (!receipt || !receipt->is_object()) return std::nullopt;
    const auto product = platform::JsonRead::string(*receipt, "productId");
    // A valid signature shows that the store sold something, not that it sold this pack: a signed
    // receipt for "a" that comes as the purchase of "b" is refused. A receipt without a productId
    // is unequal as well.
    if (product != std::optional<std::string>(record.id)) {
        core::Log::error("billing: a receipt for \"" + product.value_or("no product") +
                         "\" came as the purchase of \"" + record.id + "\"; not credited");
        return std::nullopt;
    }
    if (auto token = platform::JsonRead::string(*receipt, "purchaseToken"); token && !token->empty())
        return token;
    // A receipt without a token is still one purchase: its signed text is its identity.
    return purchase.signature;
}

void InAppPurchases::finishPurchase(bool success, const InAppPurchaseConfig& record,
                                    const std::string& token) {
    // Removed before the signal, so a listener may buy the same pack again from inside it.
    std::erase(purchasing, record.id);
    // A copy: a listener may re-init billing, which replaces the record.
    InAppPurchaseConfig copy = record;
    copy.purchaseToken = token;
    purchased.emit(success, copy);
}

// Ends a purchase that never reached the store. The listener that passes a failure on to consumed
// is connected only later in purchase, so both signals are emitted here. The record must be the
// caller's own copy, since a listener may rebuild config between the two.
void InAppPurchases::failBeforeStore(const InAppPurchaseConfig& record) {
    purchased.emit(false, record);
    if (record.isConsumable()) consumed.emit(false, record);
}

// False means that the pack is unknown or already under way. True means only that the press was
// taken; the outcome comes through the signals.
bool InAppPurchases::purchase(const std::string& itemName) {
    const InAppPurchaseConfig* found = find(itemName);
    if (!found || isPurchasing(itemName) || waitingPurchases.count(itemName)) return false;
    // A copy, because the waiting callbacks outlive this call and init rebuilds the list the
    // pointer leads into.
    const InAppPurchaseConfig record = *found;
    if (!services.signIn.isSignedIn || !services.signIn.isSignedIn()) {
        if (!services.signIn.signInThen) {
            failBeforeStore(record);
            return true;
        }
        // Marked before signInThen, which may call back at once; the mark would otherwise be set
        // after its removal and block the pack.
        waitingPurchases.insert(record.id);
        services.signIn.signInThen([record](bool signedIn) {
            // Removed before purchase is entered again, which would refuse a pack still marked as
            // waiting.
            waitingPurchases.erase(record.id);
            if (signedIn) {
                static_cast<void>(purchase(record.id));
            } else {
                failBeforeStore(record);
            }
        });
        return true;
    }
    if (!isReady) {
        waitingPurchases.insert(record.id);
        // Connected before init, because init itself emits started when billing is not supported.
        started.connectOnce([record] {
            waitingPurchases.erase(record.id);
            if (isReady) {
                static_cast<void>(purchase(record.id));
            } else {
                failBeforeStore(record);
            }
        });
        init(products);
        return true;
    }
    // The waiting paths return above and come through here only on their second pass, so one press
    // gives one report.
    report("iap_clicked", purchaseFields(record));
    if (record.isConsumable()) {
        // Shared with the lambda, which has to end its own connection although that exists only
        // once connect has returned.
        auto listener = std::make_shared<core::SignalConnection>();
        *listener =
            purchased.connect([listener, id = record.id](bool success, const InAppPurchaseConfig& ended) {
                // The signal carries the outcomes of all packs; another pack's leaves this
                // listener waiting.
                if (ended.id != id) return;
                listener->dispose();
                if (success) {
                    consume(id);
                } else {
                    consumed.emit(false, ended);
                }
            });
    }
    // Entered before the store is asked: an answer within the call must find the purchase in
    // flight, or a failure would be ignored.
    purchasing.push_back(record.id);
    instance->purchase(record.id);
    return true;
}

void InAppPurchases::consume(const std::string& productId) {
    if (!instance || !isSupport) {
        core::Log::error("billing: consume of \"" + productId + "\" before billing started");
        // Whoever waits for the consume still gets an outcome, as long as the pack is known.
        if (const auto* record = find(productId)) consumed.emit(false, *record);
        return;
    }
    // Marked before the call, since an answer inside it removes the mark; the other order would
    // leave the pack marked and hold back a later repeat.
    consuming.insert(productId);
    instance->consume(productId);
}

// Hands over the purchases nobody has credited, from the last inventory first and then from the
// ledger of earlier runs. The caller must credit them all: they are marked as answered, so a
// second call in this run does not return them again.
std::vector<InAppPurchaseConfig> InAppPurchases::takeUnclaimed() {
    std::vector<InAppPurchaseConfig> taken;
    std::set<std::string> seen;
    if (!ledgerTaken) {
        ledgerTaken = true;
        settleLedger();
    }
    // The inventory is emptied as it is read. A token listed twice fails the insert and is taken
    // once.
    for (auto& record : std::exchange(inventory, {})) {
        if (isHandedOut(record.purchaseToken) || !seen.insert(record.purchaseToken).second) continue;
        taken.push_back(std::move(record));
    }
    for (const auto& [token, id] : ledger) {
        // A token found in both sources was already taken from the inventory. If the ledger has t1
        // for pack "a" and neither the inventory nor the game's record knows t1, a record of "a"
        // with token t1 is added here.
        if (isHandedOut(token) || seen.count(token)) continue;
        const InAppPurchaseConfig* record = find(id);
        if (!record) {
            core::Log::error("billing: a purchase of \"" + id +
                             "\" whose credit was not saved names no star pack of the configuration; kept "
                             "for a later run");
            continue;
        }
        core::Log::warning("billing: the credit of a purchase of \"" + id + "\" was not saved; credited now");
        InAppPurchaseConfig entry = *record;
        entry.purchaseToken = token;
        seen.insert(token);
        taken.push_back(std::move(entry));
    }
    if (taken.empty()) return taken;
    for (const auto& record : taken) {
        // Marked and written before the records are returned, so the ledger covers them while the
        // caller credits. One write serves them all, where answer would write for each.
        answeredThisRun.insert(record.purchaseToken);
        ledger[record.purchaseToken] = record.id;
    }
    static_cast<void>(writeLedger());
    return taken;
}

void InAppPurchases::becomeReady() {
    // The inventory is loaded again after purchases and consumes; started must not be emitted for
    // those.
    if (isReady) return;
    // Set before the signal, because waiting purchases read it to choose between going on and
    // failing.
    isReady = true;
    started.emit();
}

// First step after billing starts: the details asked for here lead to the inventory, and that to
// readiness.
void InAppPurchases::onAndroidReady() {
    std::vector<std::string> ids;
    ids.reserve(config.size());
    for (const auto& record : config) ids.push_back(record.id);
    instance->loadDetails(ids);
}

void InAppPurchases::onAndroidUnsupported() {
    // Cleared before the signal, so that waiting purchases end as failures.
    isReady = false;
    started.emit();
}

void InAppPurchases::onAndroidDetailsFailed(const std::string& reason) {
    core::Log::warning("billing: the store's product details failed (" + reason + ")");
    // Unlike a failed inventory, failed details keep billing from being ready; the next purchase
    // starts it again through init.
    isReady = false;
    started.emit();
}

void InAppPurchases::onAndroidItemDetails(const std::vector<platform::ProductDetails>& details) {
    for (const auto& detail : details) {
        // An unknown product is logged and skipped, while the others still get their prices.
        if (auto* record = recordOfAnswer(detail.productId, "product details")) {
            record->localPrice = detail.price;
            record->currency = detail.currency;
        }
    }
    instance->loadInventory();
}

// Sorts each owned purchase into one of three cases: already handed out, the answer to a purchase
// in flight, or unclaimed and kept for takeUnclaimed.
void InAppPurchases::onAndroidInventoryLoaded(const std::vector<platform::OwnedPurchase>& owned) {
    std::vector<InAppPurchaseConfig> listed;
    std::set<std::string> listedTokens;
    // Collected now and consumed at the end: the answer to a consume loads the inventory again,
    // which should find this one fully taken over.
    std::vector<std::string> consumeAgain;
    for (const auto& purchase : owned) {
        // Looked up anew for each purchase, since finishPurchase below may run a listener that
        // rebuilds config.
        const InAppPurchaseConfig* record = recordOfAnswer(purchase.productId, "inventory");
        if (!record) continue;
        const auto token = verifiedToken(purchase, *record);
        if (!token) continue;
        // Noted before the cases part, so that tokens already credited count as owned too.
        listedTokens.insert(*token);
        if (isHandedOut(*token)) {
            // Credited in an earlier run and still owned: its consume was lost. Asked once per run; one
            // of this run is its own purchase's to consume.
            if (record->isConsumable() && !answeredThisRun.count(*token) && !consuming.count(record->id) &&
                consumedAgain.insert(*token).second)
                consumeAgain.push_back(record->id);
            continue;
        }
        if (isPurchasing(record->id)) {
            // The purchase's own answer may come after this; the token makes sure it credits nothing more.
            answer(*token, *record);
            finishPurchase(true, *record, *token);
            continue;
        }
        InAppPurchaseConfig entry = *record;
        entry.purchaseToken = *token;
        listed.push_back(std::move(entry));
    }
    // Replaced before becomeReady, whose listeners may call takeUnclaimed and should see this
    // inventory.
    inventory = std::move(listed);
    // Has to come before the next line, which moves the set away.
    forgetConsumedEarlierTokens(listedTokens);
    ownedTokens = std::move(listedTokens);
    becomeReady();
    for (const auto& id : consumeAgain) {
        core::Log::info("billing: \"" + id + "\" was credited but is still owned; consuming it again");
        consume(id);
    }
}

void InAppPurchases::onAndroidInventoryFailed(const std::string& reason) {
    // Purchases in flight stay so: the store may still complete them, and each gets one outcome, its own.
    core::Log::warning("billing: the store's inventory failed (" + reason + ")");
    // Ready all the same, because the details have come and packs can be bought. The inventory and
    // the owned tokens stay as the last successful load left them.
    becomeReady();
}

void InAppPurchases::onAndroidPurchaseSuccess(const std::vector<platform::OwnedPurchase>& purchases) {
    if (purchases.empty()) {
        core::Log::error("billing: the store reported a purchase without any purchase; ignored");
        return;
    }
    // Only the first purchase is answered here; the loadInventory at the end asks the store for
    // everything owned.
    const platform::OwnedPurchase& bought = purchases.front();
    const InAppPurchaseConfig* record = recordOfAnswer(bought.productId, "purchase");
    if (!record) return;
    const auto token = verifiedToken(bought, *record);
    if (!token) {
        // Without this the pack would stay in flight and refuse each further press.
        if (isPurchasing(record->id)) finishPurchase(false, *record);
        return;
    }
    // Reached, for example, when an inventory listed the purchase first and
    // onAndroidInventoryLoaded answered it; a second success would credit it twice.
    if (isHandedOut(*token)) {
        core::Log::info("billing: the purchase of \"" + record->id +
                        "\" was already credited; answer ignored");
        return;
    }
    // In the ledger before anyone hears of it: if the run ends before the game saves the credit,
    // takeUnclaimed offers the purchase in the next one.
    answer(*token, *record);
    // Reported before finishPurchase, whose listeners may rebuild config and end the record
    // pointer.
    report("IAP", {{"item_id", record->id},
                   {"item_name", record->field("name")},
                   {"price", record->field("price")},
                   {"currency", orNull(record->currency)},
                   {"auth_data",
                    {{"market", "gplay"}, {"receipt", bought.receipt}, {"signature", bought.signature}}}});
    finishPurchase(true, *record, *token);
    // Comes after the signal, so the consume of a consumable has already been asked for by then.
    instance->loadInventory();
}

void InAppPurchases::onAndroidPurchaseFailed(const std::string& productId, const std::string& reason) {
    const InAppPurchaseConfig* record = recordOfAnswer(productId, "purchase failure");
    if (!record) return;
    // An inventory may have completed the purchase already; a late failure must not follow its
    // success.
    if (!isPurchasing(productId)) {
        core::Log::info("billing: a failure of \"" + productId +
                        "\" came for no purchase in flight; ignored");
        return;
    }
    core::Log::info("billing: the purchase of \"" + productId + "\" failed (" + reason + ")");
    finishPurchase(false, *record);
}

void InAppPurchases::onAndroidItemConsumed(const std::string& productId) {
    // Cleared even when the product is no longer configured, so that no mark is left behind.
    consuming.erase(productId);
    const InAppPurchaseConfig* record = recordOfAnswer(productId, "consume");
    if (!record) return;
    // Copied before the calls below, either of which may lead to config being rebuilt.
    const InAppPurchaseConfig copy = *record;
    instance->loadInventory();
    consumed.emit(true, copy);
}

void InAppPurchases::onAndroidConsumeFailed(const std::string& productId, const std::string& reason) {
    // With the mark gone, a later inventory may ask for the consume again. It does so once per
    // token, and only for purchases of earlier runs; one answered in this run waits for the next.
    consuming.erase(productId);
    const InAppPurchaseConfig* record = recordOfAnswer(productId, "consume failure");
    if (!record) return;
    core::Log::warning("billing: consuming \"" + productId + "\" failed (" + reason + ")");
    const InAppPurchaseConfig copy = *record;
    consumed.emit(false, copy);
}

void InAppPurchases::reset() {
    // The connections go first, so that no store event reaches the handlers while the state is
    // being emptied.
    handlers.clear();
    completeReporter.dispose();
    purchased.disconnectAll();
    consumed.disconnectAll();
    started.disconnectAll();
    // The services go as well, so useServices has to run again before init can start billing.
    services = Services{};
    products = Json::array();
    // Only the copy in memory is emptied; the stored ledger stays and is read back by the next
    // useServices.
    ledger.clear();
    earlierVersionCredited.clear();
    answeredThisRun.clear();
    ownedTokens.reset();
    consumedAgain.clear();
    waitingPurchases.clear();
    consuming.clear();
    ledgerTaken = false;
    config.clear();
    inventory.clear();
    purchasing.clear();
    isSupport = false;
    isReady = false;
    isInitiated = false;
    iosIdPrefix.clear();
    // With no instance set, the next init connects the handlers afresh.
    instance = nullptr;
}

}  // namespace plimora
