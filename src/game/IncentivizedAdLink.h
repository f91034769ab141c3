// What the game's offers need of the rewarded-video offer, which arrives with the stores: one offer per
// ad place with its video, its claim popup and its pending claim. Whether a video is ready is
// PlaySceneLink::isIncentivizedAvailable. Until the offer class plugs in through makeOfferHook, no
// video is ever shown: an offer asked to show one takes the path of a video that failed to show.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Entity.h"
#include "engine/Texture.h"
#include "platform/Json.h"

namespace plimora {

class IncentivizedAdLink {
  public:
    using Json = platform::Json;

    struct Offer {
        std::string place;
        // The claim button's texture; its pressed texture is this name + "_pressed".
        std::string claimButton;
        // The player's answer to the claim popup: watched to the end or not, with extraData.
        std::function<void(bool watched, const Json& extraData)> done;
        // The video could not be shown.
        std::function<void()> failure;
        Json extraData = Json::object();
        Json extraEventsParams = Json::object();
        // The claim popup's background; empty: the offer's own.
        std::function<engine::TexturePtr()> alternateBGTexture;
        // Added to the claim popup; the offer owns it from here on.
        engine::EntityPtr additionalClaimContent;

        // Filled in by the offer class when it makes the offer; empty: the defaults of show and
        // reportIncentivizedVideoAdSet below.
        std::function<void()> showHook;
        std::function<void()> reportSetHook;
    };

    // Makes the offer class's offer around the data. A pending claim of the same place is taken over
    // here; its outcome then arrives through `done` like that of a fresh video. Default: nothing.
    static inline std::function<void(const std::shared_ptr<Offer>&)> makeOfferHook;

    [[nodiscard]] static std::shared_ptr<Offer> make(Offer offer);
    // Shows the video. Without the offer class: interstitials are allowed again, their count restarts
    // and `failure` is called, as for a video that failed to show.
    static void show(Offer& offer);
    // Reports that the offer's video was set up; without the offer class nothing is reported.
    static void reportIncentivizedVideoAdSet(Offer& offer);

    // Back to a new run (tests).
    static void reset() { makeOfferHook = {}; }
};

}  // namespace plimora
