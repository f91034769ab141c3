// The maker's native extensions: a context opened by extension id, named calls in, status notifications out.
#pragma once

#include <memory>
#include <string>

#include "core/Signal.h"
#include "platform/Json.h"

namespace platform {

class NativeExtensionContext {
  public:
    virtual ~NativeExtensionContext() = default;
    // args is an array of the call's arguments in order.
    virtual void call(const std::string& functionName, const Json& args) = 0;
    // (code, level text) of every status notification.
    core::Signal<const std::string&, const std::string&> status;
};

class NativeExtension {
  public:
    virtual ~NativeExtension() = default;
    // Null when the extension is not on the device.
    [[nodiscard]] virtual std::shared_ptr<NativeExtensionContext> open(const std::string& extensionId) = 0;
};

}  // namespace platform
