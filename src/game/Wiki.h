// The encyclopedia: a kept popup with a page for every creature level and every super creature, locked with
// question marks until the level has been reached or the super creature revealed. Pages turn by arrows
// or swipes and slide in from the side of the page they replace.
#pragma once

#include <memory>
#include <string>

#include "additions/ImageSpriteExtension.h"
#include "engine/Entity.h"

namespace engine {
class ImageSprite;
class Sprite;
}  // namespace engine

namespace plimora {

class Popup;

class Wiki : public ImageSpriteExtension {
  public:
    static constexpr float SLIDE_SECONDS = 0.3f;
    static inline const std::string UNKNOWN_FACT = "????? ??? ?? ?????? ??? ?????";

    // Builds the encyclopedia on a new entity that the popup stack keeps for the run, and shows the
    // highest level reached. The answer does not own the encyclopedia: releasing it disposes the entity
    // if it still exists. Needs the popup stack, the main atlas and the fonts.
    static std::shared_ptr<Wiki> make();

    explicit Wiki(engine::TexturePtr texture);

    // The popup "wiki" on the encyclopedia's entity, never disposed by closing.
    Popup* popup = nullptr;

    // Makes the creatures tab active and shows that level's page (clamped to the configured levels).
    void showCreature(int level);
    // Makes the super-creatures tab active and shows the page of the super creature at that position.
    void showSuperCreature(int index);

    [[nodiscard]] bool isVedoroTab() const { return _isVedoroTab; }
    [[nodiscard]] int currentCreatureIndex() const { return _currentCreatureIndex; }
    [[nodiscard]] int currentSuperCreatureIndex() const { return _currentSuperCreatureIndex; }
    // The page on top of the holder (the newest), or null.
    [[nodiscard]] engine::Entity* currentPage() const;

    // A charge time ("1:30 h") and an active time ("1:30 m") of seconds; the leading unit is never wrapped.
    [[nodiscard]] static std::string chargeTimeText(double seconds);
    [[nodiscard]] static std::string activeTimeText(double seconds);

  private:
    void build();
    void switchTab(bool vedoro);
    void showPage(engine::EntityPtr page, int newIndex, int currentIndex);
    void updateArrows();
    void disposePages();
    void onOpening();
    [[nodiscard]] int lastIndex() const;
    [[nodiscard]] engine::EntityPtr makeCreaturePage(int level) const;
    [[nodiscard]] engine::EntityPtr makeSuperCreaturePage(int index) const;
    [[nodiscard]] float pictureMiddleY() const;

    engine::ImageSprite* pediaTabs = nullptr;
    engine::ImageSprite* pediaLines = nullptr;
    engine::Sprite* _dataSprite = nullptr;
    engine::ImageSprite* _backBtn = nullptr;
    engine::ImageSprite* _nextBtn = nullptr;
    bool _isVedoroTab = true;
    int _currentCreatureIndex = 0;
    int _currentSuperCreatureIndex = 0;
};

}  // namespace plimora
