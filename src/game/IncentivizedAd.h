// One rewarded-video offer of one ad place: tells whether a video is ready, shows it, keeps a pending
// claim in the game-state document from the show until the reward is credited (so a game killed during
// the video still pays at the next start), and answers with a claim popup or an exit-ad popup before it
// calls its owner back. Interstitials are held back from the show until the popup is answered.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Signal.h"
#include "engine/Entity.h"
#include "engine/Texture.h"
#include "engine/Timers.h"
#include "platform/Json.h"

namespace plimora {

class IncentivizedAd : public std::enable_shared_from_this<IncentivizedAd> {
  public:
    using Json = platform::Json;
    using DoneCallback = std::function<void(bool isFullyWatched, const Json& extraData)>;

    static inline const std::string kPendingClaimsKey = "incentivizedToClaim";
    // Without a "shown" notice or an outcome within this time, the service ignored the show.
    static constexpr int kShowAnswerTimeoutMs = 10000;

    // The offer of the place; a pending claim of the place found in the document is resumed: 100 ms
    // later `lostFound`, then the claim popup as for a video watched to the end. Owners hold the offer by
    // the shared pointer: an offer whose video runs keeps itself alive until the player has answered.
    [[nodiscard]] static std::shared_ptr<IncentivizedAd> create(std::string place, std::string claimBtnName,
                                                                DoneCallback done,
                                                                std::function<void()> crashed,
                                                                Json extraData = Json::object(),
                                                                Json extraEventsParams = Json::object(),
                                                                std::function<void()> lostFound = {});
    ~IncentivizedAd();
    IncentivizedAd(const IncentivizedAd&) = delete;
    IncentivizedAd& operator=(const IncentivizedAd&) = delete;

    // A rewarded video is ready; when none is, reports why and asks the service for one.
    [[nodiscard]] static bool isAvailable(const std::string& place);
    static void reportIncentivizedVideoAdNotAvailable(const std::string& place, const std::string& reason);
    // The world shown when the first pending claim's video started; 0 without one.
    [[nodiscard]] static int getCrashedWorld();

    void reportIncentivizedVideoAdSet();
    void show();
    void onIncentivizedVideoDone(bool isFullyWatched);
    void showDone(bool isFullyWatched);

    // Back to a new run: no video on, no claim in hand.
    static void reset();

    std::string _place;
    std::string _claimBtnName;
    DoneCallback onIncentivizedVideoDoneCallback;
    std::function<void()> onIncentivizedShowCrashed;
    Json extraData = Json::object();
    Json extraEventsParams = Json::object();
    // The claim popup's background; null until the owner sets it.
    std::function<engine::TexturePtr()> alternateBGTexture;
    // Added to the claim popup; the popup takes it over when it is shown.
    engine::EntityPtr additionalClaimContent;

  private:
    struct Key {};

  public:
    IncentivizedAd(Key, std::string place, std::string claimBtnName, DoneCallback done,
                   std::function<void()> crashed, Json extraData, Json extraEventsParams);

  private:
    void resumePendingClaim();
    [[nodiscard]] Json eventParams(Json named) const;
    void report(const std::string& name, Json named = Json::object()) const;
    // The place's claim in the document; null when there is none.
    [[nodiscard]] Json* pendingClaim() const;
    void setClaimStatus(const char* status);
    void takeClaimInHand();
    // Makes a stored claim this offer's to pay, with the data recorded when its video started.
    void takeOverClaim(Json& claim);
    void dropPendingClaim();
    // The show came to nothing: no claim, interstitials allowed again, the owner told.
    void giveUpShow();
    void stopListening();
    void presentOutcome(bool isFullyWatched);
    void answer(bool isFullyWatched);

    std::vector<core::ScopedConnection> listening_;
    engine::TimerHandle showTimeout_;
    // The claim of this place is this offer's to pay (after its video or its resume).
    bool claimInHand_ = false;
    // The owner's resume hook, called again when a later show pays a claim left unanswered.
    std::function<void()> lostFound_;
};

}  // namespace plimora
