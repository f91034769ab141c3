#include "liveops/RVLDevice.h"

#include "liveops/RaveloNE.h"

namespace plimora {

namespace {
std::unique_ptr<RVLDevice> instance;
}  // namespace

RVLDevice& RVLDevice::getInstance() {
    if (!instance) {
        instance.reset(new RVLDevice());
        instance->init();
    }
    return *instance;
}

void RVLDevice::reset() { instance.reset(); }

void RVLDevice::init() { RaveloNE::getInstance().extCtxCall("RVLDeviceInitFunction"); }

void RVLDevice::requestAdvertisingId(std::function<void(const std::string&)> callback) {
    auto& extension = RaveloNE::getInstance();
    // The listener lives on the extension's instance until the first answer, which it takes alone.
    extension
        .addEventListener(ON_ADVERTISING_ID,
                          [callback = std::move(callback)](const RVLAPIEvent& event) {
                              if (callback) callback(event.data);
                          })
        .once();
    extension.extCtxCall("RVLDeviceRequestAdvertisingId");
}

}  // namespace plimora
