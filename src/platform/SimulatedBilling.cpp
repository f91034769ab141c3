#include "platform/SimulatedBilling.h"

#include <algorithm>
#include <chrono>

#include "core/Log.h"
#include "platform/JsonRead.h"
#include "platform/PurchaseSignature.h"
#include "platform/ValueText.h"

namespace platform {

namespace {

// The simulated store's own signing key. It stands for the key the real store keeps on its side; a desktop
// run's settings give its public half as the billing key, so receipts from this store pass the purchase
// check.
constexpr const char* kBuiltInSigningKey =
    "-----BEGIN PRIVATE KEY-----\n"
    "MIIEvAIBADANBgkqhkiG9w0BAQEFAASCBKYwggSiAgEAAoIBAQCs4O2RIQcoD/L0\n"
    "XPddUDOpstuMUDRzcYZohx5SEkDf0RWVI8dtpE0l//xZVffSL6HKeCLcyXy7gm6f\n"
    "MCk4LrU9y3LNdW0P5FVIYnki7IPqX0OW+IBovIf+zA0d7fPD7jwQL6vrU2PL8LoO\n"
    "WQ9LMQ78Y0z+V5IAg9r3qnjzoCRNutbyFEFEhgoosE37OOtkCObZJ/fVy3NstDIj\n"
    "5Fkg+zL93dk0AyDxqIasgYzplzyCi/Vcdxa66R7e1olPFFNU2e2SFnGS1Sqttgyz\n"
    "UKNF7QeZ0brrHAVmo7f7rMKR7gRj698XmVbN7YBHT2e6vy++UXxKANltQcdykoXI\n"
    "qRwRoXAnAgMBAAECggEAB3FP/k8tz85H+Q1w4w0137xPKyq0yuzftXngJRLUUw5r\n"
    "bcfycB3XsVHkhd5LDZB2u+YttZr6JoKqBE5wJ9pEtMwEPZYstUWpzdD3e6psJMl9\n"
    "XYu+z+4uz8TRzRQryhlH4c2fJ0HhBsjD/yQiod2E7t3P/4gQDIJLXuSqfCcFl0/o\n"
    "XvA182/l5+KLrqzfcwPKihnaT+0cYxPvc4HVdeWwRHVXEowM0AFv97WtZXNsgHqO\n"
    "Ht7f1gWS7U+iaN7Z2RWeZ6e22tmbJ0h1zCYBXBzCGh/fXWk3gpGCPXUyfnaG86bg\n"
    "sdy/gq/+xnjBH5P1FXigoH9oeXbwYkFKcx7sc1AH8QKBgQDzKuTVPqfLukVDy8xd\n"
    "lxdEoyJyLrQjp6rPYF9iUIz1sg0CH7MsxGG6300fiRQYsl8mL1CzvevnVXeH9kAC\n"
    "bvWzi2L58TgTbjnI0Sec46pot+AUR5Y7hKCUGJVga3flKQ7ENZ0agaXS3JQg1JAb\n"
    "pfvRbdcz/13ssaros+nOmm+biQKBgQC2AHS7fLZzhSa8hwW7NTSODDVKiNkzgQ7X\n"
    "oP6cU6NdOy0y/iHHMCWzbmkF439iPy1uLHcBRHXL6q/+ynb6AuJJdM+HPy0a4JfH\n"
    "yQPCAqgU7XrBaOLZIrGOyNHOHSJTvQgU0S32zo7SLqNR1nMMbKmY5LqSEGrCTF8q\n"
    "uCKDbkJSLwKBgC0zLfINgXc3GqTtfwFukl6pzD9ZOxbdlbySd2h4/Jq3C//3EIEj\n"
    "x97KnzVbb6bfkRwx81hV10Ha+ysEtQU+xuEm6bD4C6pg9NDFQA3Dq+tnMnnSjLRn\n"
    "hMnCgBG6KEEqjpoeNSO2MbKuWcJ4gIkDI3ncZwI9V6IlrFUxDCbhQhmxAoGAMlOJ\n"
    "89YWdXcaMQN9GDksISNLESMqPE2xlvqTrRKLl9onM3SGTpgHtMgRDmnL7ZTesRpm\n"
    "hdkyYYKxy9iccaGehQVh5VoY1NfJ4Jq7CUjGxZKtYRHpuHUZeAwbx8zSkykwNOFq\n"
    "vlZ7s67lxllwUr0xYG/PD1iuzK9lmWB1WraAbE0CgYB2UkVkcqznv5JzMuZh2xh4\n"
    "8qvtPz3W14RgXEIV09OsTF15ZK1t4YU/WnG0bmkjJyin8hCvsGWHes+mioUKQuo2\n"
    "1HKhzZ/J/0SiqVlPxDP85pqJbxzlvdY5uu1LrxeQe29H8uPfBmURMzG/8votrZqi\n"
    "058K2+IwIid9KN6O0EOwsg==\n"
    "-----END PRIVATE KEY-----\n";

constexpr const char* kBuiltInPublicKey =
    "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEArODtkSEHKA/y9Fz3XVAzqbLbjFA0c3GGaIceUhJA39EVlSPHbaRNJf/"
    "8WVX30i+hyngi3Ml8u4JunzApOC61PctyzXVtD+RVSGJ5IuyD6l9DlviAaLyH/swNHe3zw+48EC+r61Njy/C6DlkPSzEO/GNM/"
    "leSAIPa96p486AkTbrW8hRBRIYKKLBN+zjrZAjm2Sf31ctzbLQyI+RZIPsy/"
    "d3ZNAMg8aiGrIGM6Zc8gov1XHcWuuke3taJTxRTVNntkhZxktUqrbYMs1CjRe0HmdG66xwFZqO3+6zCke4EY+"
    "vfF5lWze2AR09nur8vvlF8SgDZbUHHcpKFyKkcEaFwJwIDAQAB";

}  // namespace

const std::string& SimulatedBilling::builtInPublicKey() {
    static const std::string key = kBuiltInPublicKey;
    return key;
}

const std::string& SimulatedBilling::builtInSigningKey() {
    static const std::string key = kBuiltInSigningKey;
    return key;
}

SimulatedBilling::SimulatedBilling(ServiceQueue& queue, const core::WallClock& wall,
                                   BillingBehaviour behaviour, const std::filesystem::path& dataDir)
    : queue_(queue),
      wall_(&wall),
      behaviour_(std::move(behaviour)),
      store_(LocalStore::open(dataDir, "simulated-billing")) {
    if (store_) {
        const Json counter = ValueText::read(store_->get("orderCounter").value_or("i0;"), 0,
                                             "simulated billing: order counter");
        if (counter.is_number_unsigned() ||
            (counter.is_number_integer() && counter.get<std::int64_t>() >= 0)) {
            orderCounter_ = counter.get<std::uint64_t>();
        } else {
            core::Log::error("simulated billing: the stored order counter is not a count; starting from 0");
        }
    }
}

const BillingProduct* SimulatedBilling::product(const std::string& id) const {
    for (const auto& item : behaviour_.products) {
        if (item.id == id) return &item;
    }
    return nullptr;
}

Json SimulatedBilling::ownedList() const {
    if (!store_) return Json::array();
    Json list = ValueText::read(store_->get("owned").value_or("a0:"), Json::array(),
                                "simulated billing: owned purchases");
    return list.is_array() ? list : Json::array();
}

std::vector<OwnedPurchase> SimulatedBilling::owned() const {
    std::vector<OwnedPurchase> out;
    const Json list = ownedList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The record stays stored as it is: skipping it here loses nothing should a later version read it.
        if (auto purchase = ownedPurchase(list[i])) {
            out.push_back(std::move(*purchase));
        } else {
            core::Log::error("simulated billing: owned purchase " + std::to_string(i) +
                             " needs a text \"productId\" (and text \"receipt\" and \"signature\"); skipped");
        }
    }
    return out;
}

std::optional<OwnedPurchase> SimulatedBilling::ownedPurchase(const Json& record) {
    const auto productId = JsonRead::string(record, "productId");
    // An absent receipt or signature reads as empty (older records); one of another type is damage.
    const auto textOrAbsent = [&record](const char* key) {
        const Json* value = JsonRead::find(record, key);
        return value == nullptr || value->is_string();
    };
    if (!productId || !textOrAbsent("receipt") || !textOrAbsent("signature")) return std::nullopt;
    return OwnedPurchase{*productId, JsonRead::string(record, "receipt").value_or(""),
                         JsonRead::string(record, "signature").value_or("")};
}

void SimulatedBilling::persist() {
    // Called with the new list already in the store; a lost flush means a purchase the player paid for
    // vanishes, which the real store never does, so say so loudly.
    if (store_ && !store_->flush()) core::Log::error("simulated billing: owned purchases could not be saved");
}

void SimulatedBilling::post(const Reply& reply, std::function<void(bool)> answer) {
    if (reply.answer == Answer::Never) return;
    queue_.post(reply.delay, [answer = std::move(answer), ok = reply.answer == Answer::Ok] { answer(ok); });
}

bool SimulatedBilling::owns(const std::string& productId) const {
    const auto list = owned();
    return std::any_of(list.begin(), list.end(),
                       [&](const auto& item) { return item.productId == productId; });
}

bool SimulatedBilling::isSupported() {
    calls_.add("isSupported");
    return behaviour_.supported;
}

void SimulatedBilling::start(const std::string& publicKey) {
    calls_.add("start", {{"publicKey", publicKey}});
    if (!behaviour_.supported) {
        queue_.post(behaviour_.start.delay, [this] { unsupported.emit(); });
        return;
    }
    post(behaviour_.start, [this](bool ok) {
        started_ = ok;
        if (ok) {
            ready.emit();
        } else {
            unsupported.emit();
        }
    });
}

void SimulatedBilling::loadDetails(const std::vector<std::string>& productIds) {
    calls_.add("loadDetails", {{"productIds", productIds}});
    post(behaviour_.details, [this, productIds](bool ok) {
        if (!ok || !started_) {
            detailsFailed.emit(started_ ? "store unreachable" : "billing not started");
            return;
        }
        std::vector<ProductDetails> details;
        for (const auto& id : productIds) {
            if (const auto* item = product(id)) details.push_back({item->id, item->price, item->currency});
        }
        detailsLoaded.emit(details);
    });
}

void SimulatedBilling::loadInventory() {
    calls_.add("loadInventory");
    post(behaviour_.inventory, [this](bool ok) {
        if (!ok || !started_) {
            inventoryFailed.emit(started_ ? "store unreachable" : "billing not started");
            return;
        }
        inventoryLoaded.emit(owned());
    });
}

void SimulatedBilling::purchase(const std::string& productId) {
    calls_.add("purchase", {{"productId", productId}});
    auto fail = [this, productId](const std::string& reason) {
        queue_.post(milliseconds(0), [this, productId, reason] { purchaseFailed.emit(productId, reason); });
    };
    if (!started_) return fail("billing not started");
    if (!product(productId)) return fail("unknown product");
    if (owns(productId)) return fail("already owned");
    if (behaviour_.purchase == PurchaseOutcome::Never) return;
    auto delay = behaviour_.purchaseDelay;
    if (auto it = behaviour_.purchaseDelayByProduct.find(productId);
        it != behaviour_.purchaseDelayByProduct.end()) {
        delay = it->second;
    }
    const PurchaseOutcome outcome = behaviour_.purchase;
    queue_.post(delay, [this, productId, outcome] {
        if (outcome == PurchaseOutcome::Cancel) return purchaseFailed.emit(productId, "cancelled");
        if (outcome == PurchaseOutcome::Fail) return purchaseFailed.emit(productId, "payment declined");
        if (owns(productId)) return purchaseFailed.emit(productId, "already owned");
        ++orderCounter_;
        const auto now = wall_->milliseconds().count();
        Json receipt = {{"orderId", "SIM." + std::to_string(orderCounter_)},
                        {"packageName", behaviour_.packageName},
                        {"productId", productId},
                        {"purchaseTime", now},
                        {"purchaseState", 0},
                        {"purchaseToken", "sim-token-" + std::to_string(orderCounter_)}};
        OwnedPurchase bought{productId, receipt.dump(), {}};
        const std::string& key =
            behaviour_.signingKeyPem.empty() ? builtInSigningKey() : behaviour_.signingKeyPem;
        bought.signature = PurchaseSignature::sign(key, bought.receipt).value_or("");
        if (store_) {
            Json list = ownedList();
            list.push_back({{"productId", bought.productId},
                            {"receipt", bought.receipt},
                            {"signature", bought.signature}});
            std::string text;
            std::string counter;
            if (ValueText::write(list, text) && ValueText::write(Json(orderCounter_), counter)) {
                store_->set("owned", text);
                store_->set("orderCounter", counter);
                persist();
            }
        }
        purchaseSucceeded.emit(std::vector<OwnedPurchase>{bought});
    });
}

void SimulatedBilling::consume(const std::string& productId) {
    calls_.add("consume", {{"productId", productId}});
    post(behaviour_.consume, [this, productId](bool ok) {
        if (!ok || !started_)
            return consumeFailed.emit(productId, started_ ? "store error" : "billing not started");
        if (!store_) return consumeFailed.emit(productId, "store error");
        Json list = ownedList();
        bool found = false;
        for (auto it = list.begin(); it != list.end(); ++it) {
            // Only a record the inventory shows can be consumed; a damaged one stays as it is.
            const auto purchase = ownedPurchase(*it);
            if (purchase && purchase->productId == productId) {
                list.erase(it);
                found = true;
                break;
            }
        }
        if (!found) return consumeFailed.emit(productId, "not owned");
        std::string text;
        if (ValueText::write(list, text)) {
            store_->set("owned", text);
            persist();
        }
        consumed.emit(productId);
    });
}

}  // namespace platform
