// The screen that offers a player who came through a link with a saved-state key to continue the game
// saved on the live-ops server: continue or new game, a retry after a failed fetch, and a confirmation
// before a new game. It ends by starting the play scene, once; answers that come after that are ignored.
#pragma once

#include <functional>
#include <string>

#include "core/Handle.h"
#include "core/Time.h"
#include "engine/Entity.h"
#include "platform/Json.h"

namespace plimora {

class GameContext;

class LoadGameStateScene {
  public:
    static constexpr core::Milliseconds FIRST_DIALOG_DELAY{500};
    static constexpr core::Milliseconds PRESS_FEEDBACK{150};
    static constexpr core::Milliseconds EXTRA_DELAY{300};

    enum class Dialog { AlreadyPlayed, NoInternet, AreYouSure };

    static inline GameContext* ctx = nullptr;
    static inline core::Handle<engine::Entity> _scene;
    static inline std::string _gameStateKey;

    // The splash on its own and, 500 ms later, the continue-or-new-game dialog. The caller shows it.
    [[nodiscard]] static engine::EntityPtr create(GameContext& context, std::string key);
    static void showLoadGameStatePopup();
    static void tryLoadGameState();
    static void startNewGame();
    // True once the screen has started the play scene (or is loading the restored game's packs for it).
    [[nodiscard]] static bool isEnded() { return ended_; }

    static void reset();

  private:
    struct ButtonSpec {
        std::string image;
        std::function<void()> action;
    };
    static void showDialog(Dialog dialog, float buttonsY, ButtonSpec left, ButtonSpec right);
    static void onAnswer(bool ok, const platform::Json& state);
    // Runs fn after the delay unless the screen has gone or ended meanwhile.
    static void later(core::Milliseconds delay, std::function<void()> fn);

    static inline bool ended_ = false;
    // Bumped by reset, so that an answer to an earlier run's request finds nothing.
    static inline int generation_ = 0;
};

}  // namespace plimora
