// The achievements popup and the owner of the packs: registers each world's pack of achievements, pays the
// star reward when one is reached, offers a complete pack for claiming and, once claimed (or bought
// closed in the store), fails what is left open and closes the current world through the play scene.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/Button.h"
#include "core/Signal.h"
#include "engine/Geometry.h"
#include "engine/ImageSprite.h"
#include "game/AchievementStatus.h"
#include "platform/Json.h"

namespace engine {
class Entity;
class Sprite;
}  // namespace engine

namespace plimora {

class Achievement;
class AchievementItem;
class Popup;

class AchievementsController : public engine::ImageSprite {
  public:
    using Json = platform::Json;

    // Builds the controller on its popup's entity, which the popup stack keeps; the answer does not own it.
    static std::shared_ptr<AchievementsController> create();
    // Opens the popup where it was left (the top bar's button).
    static void showPopup();
    // Opens the popup scrolled to that achievement (a tapped toast).
    static void showAt(const std::string& id);

    AchievementsController();
    ~AchievementsController() override;

    [[nodiscard]] static std::function<double()> getFunction(const std::string& name, const Json& arguments);

    // Registers pack i (and lays out its rows); answers how many records it registered.
    int addPack(int packIndex);
    // Offers the pack for claiming when every record of it is reached and it is the current one.
    bool checkClaimAvailable(const std::string& category);
    // Fails what is open, moves on to the next pack and closes the current world. False, with nothing
    // changed, while a world closes or changes already (the world would not close).
    bool upgradeWorld(bool fromPack);

    [[nodiscard]] Achievement* getTopAchievement(int packIndex) const;
    void goToAchievement(const std::string& id);
    void scrollTo(double offset);
    [[nodiscard]] double scrollerMaxY() const;
    void setScrollImagePos();

    [[nodiscard]] Popup* popup() const { return popup_; }
    [[nodiscard]] double scrollOffset() const { return offset_; }
    [[nodiscard]] bool isClaimMode() const { return claimMode_; }
    [[nodiscard]] const std::vector<AchievementItem*>& items() const { return _items; }
    [[nodiscard]] engine::Sprite* lockedRow() const { return locked_; }
    [[nodiscard]] engine::Sprite* scrollThumb() const { return thumb_; }
    [[nodiscard]] Button* claimButton() const { return claimButton_; }

    float width = 0;
    float height = 0;
    // (list content, visible band)
    core::Signal<engine::Sprite*, engine::Rect> scrolled;

  private:
    void build(engine::Entity& self);
    void layOutPack(const std::vector<AchievementItem*>& rows);
    void onAchieved(Achievement& record);
    void enterClaimMode(const std::string& category);
    void restoreBottom();
    void openWhenFree();
    void onPopupOpening();
    void trackStatus(Achievement& record);
    [[nodiscard]] int packsClaimed() const;

    Popup* popup_ = nullptr;
    engine::Entity* content_ = nullptr;
    engine::Sprite* contentSprite_ = nullptr;
    engine::ImageSprite* locked_ = nullptr;
    engine::Sprite* separator_ = nullptr;
    engine::Sprite* thumb_ = nullptr;
    engine::ImageSprite* bottomText_ = nullptr;
    engine::Sprite* closeButton_ = nullptr;
    Button* claimButton_ = nullptr;
    engine::Rect band_;
    float thumbTop_ = 0;
    float thumbBottom_ = 0;
    double offset_ = 0;
    bool claimMode_ = false;
    bool lockedHidden_ = false;
    std::optional<float> dragY_;
    std::vector<AchievementItem*> _items;
    // The records reached already (stored as achieved or claimed, or announced so in this run): the reward
    // is paid when a record is reached the first time, whatever status it is given afterwards.
    std::set<const Achievement*> reached_;
    std::vector<core::ScopedConnection> connections_;
    core::ScopedConnection claimPress_;
};

}  // namespace plimora
