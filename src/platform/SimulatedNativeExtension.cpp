#include "platform/SimulatedNativeExtension.h"

#include "core/Log.h"

namespace platform {

class SimulatedNativeExtension::Context final : public NativeExtensionContext {
  public:
    explicit Context(SimulatedNativeExtension& owner) : owner_(owner) {}
    void call(const std::string& functionName, const Json& args) override {
        owner_.handle(functionName, args);
    }

  private:
    SimulatedNativeExtension& owner_;
};

std::shared_ptr<NativeExtensionContext> SimulatedNativeExtension::open(const std::string& extensionId) {
    calls_.add("open", {{"extensionId", extensionId}});
    if (!behaviour_.present || extensionId != kExtensionId) return nullptr;
    auto context = std::make_shared<Context>(*this);
    context_ = context;
    return context;
}

bool SimulatedNativeExtension::emitStatus(const std::string& code, const std::string& text) {
    auto context = context_.lock();
    if (!context) return false;
    context->status.emit(code, text);
    return true;
}

void SimulatedNativeExtension::later(milliseconds delay, std::string code, std::string text) {
    queue_.post(delay, [this, code = std::move(code), text = std::move(text)] { emitStatus(code, text); });
}

void SimulatedNativeExtension::handle(const std::string& functionName, const Json& args) {
    calls_.add(functionName, {{"args", args}});
    if (functionName == "RVLBrambixAdsInit" || functionName == "RVLBrambixAdsRequestAd") {
        // The module loads an ad by itself once started.
        const Reply ready = behaviour_.adReady;
        if (ready.answer == Answer::Never) return;
        later(ready.delay / 2, "RVLBrambixAdsOnLoaded", "loaded");
        queue_.post(ready.delay, [this, ok = ready.answer == Answer::Ok] {
            if (ok) {
                adReady_ = true;
                emitStatus("RVLBrambixAdsOnReady", "ready");
            } else {
                emitStatus("RVLOnError", "no cross-promotion ad to load");
            }
        });
    } else if (functionName == "RVLBrambixAdsDisplayAd") {
        if (!adReady_ || adShowing_) {
            later(milliseconds(0), "RVLOnError", "no ad ready to display");
            return;
        }
        adReady_ = false;
        if (behaviour_.display == CrossPromoDisplay::Never) return;
        if (behaviour_.display == CrossPromoDisplay::Error) {
            later(milliseconds(0), "RVLOnError", "the ad failed to display");
            return;
        }
        adShowing_ = true;
        later(milliseconds(0), "RVLBrambixAdsOnShown", "shown");
        queue_.post(behaviour_.adDuration, [this] {
            adShowing_ = false;
            emitStatus("RVLBrambixAdsOnClosed", "closed");
        });
    } else if (functionName == "RVLDeviceInitFunction") {
        // The device module needs nothing to start.
    } else if (functionName == "RVLDeviceRequestAdvertisingId") {
        if (behaviour_.advertisingId)
            later(behaviour_.delay, "RVLDeviceOnAdvertisingId", *behaviour_.advertisingId);
    } else {
        core::Log::warning("native extension: unknown call '" + functionName + "'");
        later(milliseconds(0), "RVLOnError", "unknown function " + functionName);
    }
}

}  // namespace platform
