// The strip at the top of the play scene: six buttons, the coins with their income and the stars, the
// store badge and the slide out of the way of the big popups. Its statics are the game's music and
// sound-effect switches, which work before any bar exists.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/Handle.h"
#include "core/Signal.h"
#include "engine/ImageSprite.h"
#include "engine/Playback.h"
#include "game/CurrencyDisplay.h"

namespace engine {
class Entity;
class FillSprite;
class TextSprite;
}  // namespace engine

namespace plimora {

class Button;
class Popup;

class TopBar : public engine::ImageSprite, public CurrencyDisplay {
  public:
    // Volume of the current music track while music is on, and the fade's length in seconds.
    static constexpr float MUSIC_VOLUME = 0.4f;
    static constexpr float MUSIC_FADE_SECONDS = 0.5f;
    // Seconds of the slide while a big popup is open.
    static constexpr float SLIDE_SECONDS = 0.25f;

    // Puts a new bar on the entity (a child of the play scene's GUI layer) and builds it whole; needs the
    // main atlas, the fonts and the game-state document. Registers it with the currencies.
    static TopBar& build(engine::Entity& entity);
    // Where stars fly, in layout units.
    [[nodiscard]] static engine::Vec2 starTarget();

    explicit TopBar(engine::TexturePtr texture);
    ~TopBar() override;

    // ---- Music and effects (static)
    static inline std::string musicTrack = "normal";
    [[nodiscard]] static bool isMusicOn();
    [[nodiscard]] static bool isSfxOn();
    static void toggleSfx(bool on);
    // Fades the current track's loop in or out when it exists; either way the switch is set.
    static void toggleMusic(bool on);
    // The loop of musicTrack; null for another name or before the loops exist.
    [[nodiscard]] static engine::Playback* geCurrentPlayBack();
    static void switchMusicTo(const std::string& track);
    // The play scene's four loops are the ones the preloader started, once it has started them.
    static void takeStartedMusicLoops();

    // ---- Currency display
    void updateText() override;
    void setCoinsDisplay(double coins) override { coinsDisplay = coins; }
    void setStarsDisplay(double stars) override { starsDisplay = stars; }
    [[nodiscard]] double coinsShown() const override { return coinsDisplay; }
    [[nodiscard]] double starsShown() const override { return starsDisplay; }

    // ---- Popups
    void showSoundMenu();
    void showNoMoneyPopup();
    void sharePicture();
    void createSCStore();

    double coinsDisplay = 0;
    double starsDisplay = 0;
    Button* starImage = nullptr;
    engine::ImageSprite* secondBar = nullptr;
    Button* creaturesStoreBtn = nullptr;

    // Back to a new run (tests): the track.
    static void reset();

  protected:
    void onRemoved() override;

  private:
    // One sprite's place while big popups keep it up: it returns to where it stood before the first of
    // them opened, whatever moves were under way.
    struct Raised {
        core::Handle<engine::Sprite> sprite;
        float restY = 0;
        int depth = 0;
    };

    void forget();
    Button& addButton(const char* name, const char* picture);
    Button& addWikiButton();
    Button& addAchievementsButton();
    Button& addSuperCreatureStoreButton();
    Button& addStoreButton();
    Button& addScreenShotButton();
    Button& addSettingsButton();
    void addSecondBar();
    void addSuperCreaturesEffectsLayer();
    void layoutButtons(const std::vector<Button*>& row);
    // Both strips span the layout's width, their rounded ends kept.
    void fitStripsToWidth();
    // The strips and buttons spread over the new width; the strip's contents keep to its middle.
    void followWidth(int oldWidth);
    void onPopupOpening(Popup* popup);
    void raise(engine::Sprite* sprite, int step);
    [[nodiscard]] std::vector<engine::Sprite*> hudSprites() const;

    engine::TextSprite* coinsText_ = nullptr;
    engine::TextSprite* coinsPerSecText_ = nullptr;
    engine::TextSprite* starsText_ = nullptr;
    engine::FillSprite* flash_ = nullptr;
    core::Handle<engine::Entity> badge_;
    float slideDistance_ = 0;
    std::vector<Raised> raised_;
    core::ScopedConnection openingConnection_;
    std::vector<core::ScopedConnection> closingConnections_;
    std::vector<Button*> row_;
    core::ScopedConnection widthChanged_;
};

}  // namespace plimora
