// The link to the maker's native extension: named calls go out through its context, and the known
// status codes come back as events dispatched to the listeners of their type.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "core/Signal.h"
#include "liveops/RVLAPIEvent.h"
#include "platform/Json.h"
#include "platform/NativeExtension.h"

namespace plimora {

class RaveloNE {
  public:
    using Json = platform::Json;
    using Listener = std::function<void(const RVLAPIEvent&)>;

    static constexpr const char* EXTENSION_ID = "com.brambix.RaveloNE";

    // The device's extensions, which the first getInstance opens; the app sets them before. Without
    // them, or when opening fails, the instance has no context and every call is dropped.
    static void setNativeExtensions(platform::NativeExtension* extensions);
    // The one instance, made (and the extension opened) on first use. The constructor is private, so a
    // second instance cannot be made at all.
    static RaveloNE& getInstance();
    // Drops the instance, as a new process starts without one (tests).
    static void reset();

    RaveloNE(const RaveloNE&) = delete;
    RaveloNE& operator=(const RaveloNE&) = delete;

    // Listeners of one status code run in the order they were added.
    core::SignalConnection addEventListener(const std::string& type, Listener listener);
    // args is an array of the call's arguments in order. Nothing happens without a context.
    void extCtxCallArray(const std::string& functionName, const Json& args);
    template <typename... Args>
    void extCtxCall(const std::string& functionName, Args&&... args) {
        extCtxCallArray(functionName, Json::array({Json(std::forward<Args>(args))...}));
    }
    [[nodiscard]] bool hasContext() const { return context_ != nullptr; }

  private:
    explicit RaveloNE(platform::NativeExtension* extensions);
    // A status code outside the wrapper's table is ignored.
    void onStatus(const std::string& code, const std::string& text);

    std::shared_ptr<platform::NativeExtensionContext> context_;
    core::ScopedConnection status_;
    std::map<std::string, core::Signal<const RVLAPIEvent&>> listeners_;
};

}  // namespace plimora
