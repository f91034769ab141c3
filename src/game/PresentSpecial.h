// A present that pays nothing by itself: held open it offers a perk (a creature a little below the
// highest level reached, stars, or a full charge of the super creatures) for a rewarded video, and
// grants it once the video was watched. Counts the perks granted per local day.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/Handle.h"
#include "engine/PointerEvent.h"
#include "game/IncentivizedAd.h"
#include "game/Present.h"

namespace engine {
class ImageSprite;
}

namespace plimora {

class PopupDialog;

class PresentSpecial : public Present {
  public:
    static constexpr int kPerkCreature = 0;
    static constexpr int kPerkStars = 1;
    static constexpr int kPerkRefill = 2;
    static inline const std::string kAdPlace = "Present_ad";

    explicit PresentSpecial(World* world, bool shorterPresentTime = false);
    ~PresentSpecial() override;

    // A creature of the level into world w: on screen when the level belongs to the shown world, else
    // into the record of the level's own world. x and y both 0: a random x.
    static void addPresentCreature(int level, World* world, double x = 0, double y = 0);
    // Perks granted on the local date of today. A stored count that is no whole number of 0 or more
    // counts as 0 (logged).
    [[nodiscard]] static int givenToday();
    static void increaseGivenToday();

    void specialSuperPobboCoolDown();
    void specialStars();
    void specialCreature();
    void showPopup();
    void receivePresentValue(int multiplier = 1) override;
    void open() override;
    void onWatchAdClick(const engine::PointerEvent& event);
    void onRefuseClick(const engine::PointerEvent& event);
    // The burst, then the present goes and its world writes its record.
    void killPresent();
    // More than one super creature is bought and less than half full.
    [[nodiscard]] static bool isRefillAllowed();
    [[nodiscard]] Json getState() const override;
    [[nodiscard]] int getCreatureLevelFromMax(int offset) const;
    void createClaimContent(int perk);
    void adWatched(bool watched, const Json& extraData);
    void adNotWatched();

    // The perk and its name in presentType, which always follow each other.
    [[nodiscard]] int perk() const { return perk_; }
    void setPerk(int perk);
    [[nodiscard]] static std::string perkName(int perk);

    std::string presentType;
    int creatureLevel = 0;
    std::optional<std::string> creatureImage;
    bool isOpened = false;
    std::function<void()> perkCallback;
    core::Handle<PopupDialog> popup;
    core::Handle<engine::ImageSprite> refuseButton;
    core::Handle<engine::ImageSprite> watchAdBtn;
    // The claim popup's texts; the offer owns the entity from its making on.
    core::Handle<engine::Entity> claimContainer;
    std::string claimButton = "claim_ad";
    std::shared_ptr<IncentivizedAd> _incentivizedAd;

  protected:
    void onStart() override;
    void onRemoved() override;

  private:
    // What a grant needs when the present itself is gone by the time the video has been watched (its
    // world was closed and left meanwhile): nothing watched for is lost.
    struct Grant {
        int perk;
        int creatureLevel;
        int worldIndex;
    };
    static void grantWithoutPresent(const Grant& grant);
    [[nodiscard]] Grant grant() const;
    void makeOffer();
    // The offered creature's picture from its world's pack; null without an image.
    [[nodiscard]] engine::TexturePtr creatureTexture() const;
    // A delayed call that runs only while this present lives.
    void later(int ms, std::function<void(PresentSpecial&)> f);
    void closePopup(bool animated);

    engine::EntityPtr claimContainerEntity_;
    int perk_ = kPerkCreature;
    // Kept by the offer's answer, which may come when this present is gone.
    std::shared_ptr<Grant> grant_ = std::make_shared<Grant>();
    // The offer's video was asked for and has not answered yet.
    bool videoRunning_ = false;
    // One of the offer's two buttons was pressed: the other one no longer counts.
    bool offerAnswered_ = false;
};

}  // namespace plimora
