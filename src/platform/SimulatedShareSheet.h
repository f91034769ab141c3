// Desktop share sheet: keeps every shared title, text and picture for tests and answers as scripted.
#pragma once

#include "platform/CallLog.h"
#include "platform/ServiceBehaviours.h"
#include "platform/ServiceQueue.h"
#include "platform/ShareSheet.h"

namespace platform {

// Keeps two records of each share: the call log holds the picture's width and height, while
// requests_ holds the picture itself.
class SimulatedShareSheet final : public ShareSheet {
  public:
    struct Shared {
        std::string title;
        std::string text;
        SharePicture picture;
    };

    SimulatedShareSheet(ServiceQueue& queue, ShareBehaviour behaviour)
        : queue_(queue), behaviour_(behaviour) {}

    [[nodiscard]] bool isSupported() override { return behaviour_.supported; }
    // Both flags are needed; share answers Failed when this is false.
    [[nodiscard]] bool isAvailable() override { return behaviour_.supported && behaviour_.available; }
    void share(const std::string& title, const std::string& text, const SharePicture& picture,
               Answer answer) override;

    // share reads the behaviour when it is called, so a change made here affects later calls and
    // not answers already queued.
    ShareBehaviour& behaviour() { return behaviour_; }
    [[nodiscard]] const CallLog& calls() const { return calls_; }
    [[nodiscard]] const std::vector<Shared>& requests() const { return requests_; }

  private:
    // Held by reference, so the queue must outlive the use of this object.
    ServiceQueue& queue_;
    ShareBehaviour behaviour_;
    CallLog calls_;
    std::vector<Shared> requests_;
};

}  // namespace platform
