// The calls of the native extension's device module: the device's advertising id.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace plimora {

class RVLDevice {
  public:
    static constexpr const char* ON_ADVERTISING_ID = "RVLDeviceOnAdvertisingId";

    // The one instance; its making starts the module ("RVLDeviceInitFunction").
    static RVLDevice& getInstance();
    static void reset();

    RVLDevice(const RVLDevice&) = delete;
    RVLDevice& operator=(const RVLDevice&) = delete;

    // The next advertising-id notification calls back with its text; a request that is never answered
    // never calls back. Two requests before an answer are both answered by it.
    void requestAdvertisingId(std::function<void(const std::string&)> callback);

  private:
    RVLDevice() = default;
    void init();
};

}  // namespace plimora
