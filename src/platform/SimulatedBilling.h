// Desktop billing: a store catalogue from the settings, purchases signed with the store's key and kept across
// runs.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "core/WallClock.h"
#include "platform/Billing.h"
#include "platform/CallLog.h"
#include "platform/LocalStore.h"
#include "platform/ServiceBehaviours.h"
#include "platform/ServiceQueue.h"

namespace platform {

class SimulatedBilling final : public Billing {
  public:
    // Owned purchases live in the store "simulated-billing" under dataDir; receipts carry the wall clock's
    // time, which must outlive the billing.
    SimulatedBilling(ServiceQueue& queue, const core::WallClock& wall, BillingBehaviour behaviour,
                     const std::filesystem::path& dataDir);

    [[nodiscard]] bool isSupported() override;
    void start(const std::string& publicKey) override;
    void loadDetails(const std::vector<std::string>& productIds) override;
    void loadInventory() override;
    void purchase(const std::string& productId) override;
    void consume(const std::string& productId) override;

    BillingBehaviour& behaviour() { return behaviour_; }
    [[nodiscard]] const CallLog& calls() const { return calls_; }
    [[nodiscard]] std::vector<OwnedPurchase> owned() const;

    // The public key of the built-in test signing key, in the store's base64 form: the default billing key.
    [[nodiscard]] static const std::string& builtInPublicKey();
    [[nodiscard]] static const std::string& builtInSigningKey();

  private:
    [[nodiscard]] const BillingProduct* product(const std::string& id) const;
    // The stored owned purchases; an empty array when there are none or they cannot be read.
    [[nodiscard]] Json ownedList() const;
    // The purchase a stored record holds; nothing when a member is missing or of the wrong type.
    [[nodiscard]] static std::optional<OwnedPurchase> ownedPurchase(const Json& record);
    [[nodiscard]] bool owns(const std::string& productId) const;
    void post(const Reply& reply, std::function<void(bool)> answer);
    void persist();

    ServiceQueue& queue_;
    const core::WallClock* wall_;
    BillingBehaviour behaviour_;
    std::unique_ptr<LocalStore> store_;
    CallLog calls_;
    bool started_ = false;
    std::uint64_t orderCounter_ = 0;
};

}  // namespace platform
