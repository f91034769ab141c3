// Desktop stand-in for the maker's extension "com.brambix.RaveloNE": a cross-promotion ads module and a
// device module.
#pragma once

#include "platform/CallLog.h"
#include "platform/NativeExtension.h"
#include "platform/ServiceBehaviours.h"
#include "platform/ServiceQueue.h"

namespace platform {

class SimulatedNativeExtension final : public NativeExtension {
  public:
    static constexpr const char* kExtensionId = "com.brambix.RaveloNE";

    SimulatedNativeExtension(ServiceQueue& queue, NativeExtensionBehaviour behaviour)
        : queue_(queue), behaviour_(std::move(behaviour)) {}

    [[nodiscard]] std::shared_ptr<NativeExtensionContext> open(const std::string& extensionId) override;

    NativeExtensionBehaviour& behaviour() { return behaviour_; }
    // Every open attempt and every call made through an opened context, in order.
    [[nodiscard]] const CallLog& calls() const { return calls_; }
    // Sends a status notification now through the open context; false when none is open.
    bool emitStatus(const std::string& code, const std::string& text);

  private:
    class Context;
    void handle(const std::string& functionName, const Json& args);
    void later(milliseconds delay, std::string code, std::string text);

    ServiceQueue& queue_;
    NativeExtensionBehaviour behaviour_;
    CallLog calls_;
    std::weak_ptr<NativeExtensionContext> context_;
    bool adShowing_ = false;
    bool adReady_ = false;
};

}  // namespace platform
