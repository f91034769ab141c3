// Desktop ad mediation: ads that load, show and end on the service queue as the behaviour says.
#pragma once

#include <optional>

#include "platform/AdMediation.h"
#include "platform/CallLog.h"
#include "platform/ServiceBehaviours.h"
#include "platform/ServiceQueue.h"

namespace platform {

class SimulatedAdMediation final : public AdMediation {
  public:
    SimulatedAdMediation(ServiceQueue& queue, AdsBehaviour behaviour);

    void start(const std::string& publisherId, int flags) override;
    [[nodiscard]] bool isAvailable(AdKind kind) override;
    void show(AdKind kind) override;
    void fetch(AdKind kind) override;

    AdKindBehaviour& behaviour(AdKind kind);
    [[nodiscard]] const CallLog& calls() const { return calls_; }
    [[nodiscard]] bool started() const { return started_; }
    [[nodiscard]] bool showing() const { return showing_; }
    struct ShowingAd {
        AdKind kind;
        milliseconds left;  // until the ad ends by itself, never below zero
    };
    // The ad that covers the screen now; none between ads. The desktop draws its ad screen from it.
    [[nodiscard]] std::optional<ShowingAd> showingAd() const;
    // Makes an ad of that kind ready now, as a load finishing by itself would.
    void makeAvailable(AdKind kind);

  private:
    struct KindState {
        bool ready = false;
        bool loading = false;
    };
    KindState& state(AdKind kind);
    void notify(AdKind kind, AdNotice what);
    void load(AdKind kind, Reply reply);

    ServiceQueue& queue_;
    AdsBehaviour behaviour_;
    KindState states_[3];
    CallLog calls_;
    bool started_ = false;
    bool showing_ = false;
    AdKind showingKind_ = AdKind::Interstitial;
    core::MonotonicTime showEnds_{};
};

}  // namespace platform
