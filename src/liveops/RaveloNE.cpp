/*
 * Connects the game with a native device extension through one instance, created on first use.
 * Calls go out through the opened context; status messages come back, are checked against a fixed
 * list of codes and reach the listeners registered for that code. Without a context, calls are
 * dropped and listeners hear nothing.
 */
#include "liveops/RaveloNE.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/Log.h"

namespace plimora {

namespace {

// A code missing here is discarded even if a listener is registered for it.
constexpr std::array<std::string_view, 7> kKnownCodes = {"RVLDeviceOnAdvertisingId",
                                                         "RVLBrambixAdsOnLoaded",
                                                         "RVLBrambixAdsOnReady",
                                                         "RVLBrambixAdsOnShown",
                                                         "RVLBrambixAdsOnClicked",
                                                         "RVLBrambixAdsOnClosed",
                                                         "RVLOnError"};

platform::NativeExtension* extensions = nullptr;
std::unique_ptr<RaveloNE> instance;

}  // namespace

void RaveloNE::setNativeExtensions(platform::NativeExtension* deviceExtensions) {
    // Read only when the instance is created, so this must come before the first getInstance; a
    // later change takes effect after reset.
    extensions = deviceExtensions;
}

RaveloNE& RaveloNE::getInstance() {
    if (!instance) instance.reset(new RaveloNE(extensions));
    return *instance;
}

void RaveloNE::reset() { instance.reset(); }

RaveloNE::RaveloNE(platform::NativeExtension* deviceExtensions) {
    if (deviceExtensions) context_ = deviceExtensions->open(EXTENSION_ID);
    if (!context_) {
        core::Log::info("native extension: not available on this device; its calls are dropped");
        return;
    }
    status_ = context_->status.connect(
        [this](const std::string& code, const std::string& text) { onStatus(code, text); });
}

core::SignalConnection RaveloNE::addEventListener(const std::string& type, Listener listener) {
    return listeners_[type].connect(std::move(listener));
}

void RaveloNE::extCtxCallArray(const std::string& functionName, const Json& args) {
    // Arguments that are not a list are replaced by an empty one, so the extension always receives
    // an array.
    if (context_) context_->call(functionName, args.is_array() ? args : Json::array());
}

void RaveloNE::onStatus(const std::string& code, const std::string& text) {
    if (std::find(kKnownCodes.begin(), kKnownCodes.end(), code) == kKnownCodes.end()) return;
    // Looked up with find, as indexing would add an empty entry for every code nobody listens to.
    const auto it = listeners_.find(code);
    if (it == listeners_.end()) return;
    it->second.emit(RVLAPIEvent{code, text});
}

}  // namespace plimora
