// Desktop URL opener: records every address instead of launching anything.
#pragma once

#include <vector>

#include "platform/ServiceBehaviours.h"
#include "platform/UrlOpener.h"

namespace platform {

// Stores URLs in call order and gives the scripted answer, which a test can change between calls
// through behaviour().
class SimulatedUrlOpener final : public UrlOpener {
  public:
    explicit SimulatedUrlOpener(UrlOpenerBehaviour behaviour) : behaviour_(behaviour) {}

    bool open(const std::string& url) override {
        // Recorded before the answer and whatever it is, so opened() lists attempts, refused ones
        // included.
        opened_.push_back(url);
        return behaviour_.opens;
    }

    UrlOpenerBehaviour& behaviour() { return behaviour_; }
    [[nodiscard]] const std::vector<std::string>& opened() const { return opened_; }

  private:
    UrlOpenerBehaviour behaviour_;
    std::vector<std::string> opened_;
};

}  // namespace platform
