// The phone's ad-mediation service: interstitials, videos and rewarded videos with their notifications.
#pragma once

#include <string>
#include <string_view>

#include "core/Signal.h"

namespace platform {

enum class AdKind { Interstitial, Video, Rewarded };

enum class AdNotice { Shown, Clicked, Hidden, Failed, Available, FetchFailed, Completed, ClosedEarly };

[[nodiscard]] std::string_view toString(AdKind kind);
[[nodiscard]] std::string_view toString(AdNotice notice);

class AdMediation {
  public:
    virtual ~AdMediation() = default;

    virtual void start(const std::string& publisherId, int flags) = 0;
    [[nodiscard]] virtual bool isAvailable(AdKind kind) = 0;
    // Shows a ready ad; with none ready nothing happens and nothing is notified.
    virtual void show(AdKind kind) = 0;
    // Loads an ad; the answer is an Available or FetchFailed notice.
    virtual void fetch(AdKind kind) = 0;

    // Every notice of every kind, in the order the service sends them; only after start().
    core::Signal<AdKind, AdNotice> notice;
};

}  // namespace platform
