// The preloader's last step: while the game-state document still asks for it, waits a few seconds for
// the install-attribution data, then opens the restore screen (data with a saved-state key) or the play
// scene. One scene choice and one play scene per run, whatever answers come late.
#pragma once

#include <optional>
#include <string>

#include "core/Time.h"
#include "platform/Json.h"

namespace plimora {

class GameContext;

class FirstScene {
  public:
    static constexpr core::Milliseconds ATTRIBUTION_WAIT{5000};
    // A new game asks for the second world's pack this long after the choice.
    static constexpr core::Milliseconds SECOND_WORLD_DELAY{30000};
    static constexpr float FADE_SECONDS = 0.5f;

    // startGameScene of the preloader; runs once per run (a second call does nothing).
    static void startGameScene(GameContext& ctx, bool firstTimePlayed);
    // Builds the play scene on the current document and fades to it; only the first call of a run
    // does so (answers whether this call did).
    static bool startPlayScene(GameContext& ctx);
    [[nodiscard]] static bool isPlayStarted() { return playStarted_; }
    // The saved-state key of attribution data: a non-empty text "af_sub5"; none otherwise.
    [[nodiscard]] static std::optional<std::string> savedStateKey(const platform::Json& data);

    static void reset();

  private:
    static void onAttributionData(GameContext& ctx, const platform::Json& data);

    static inline bool choiceStarted_ = false;
    static inline bool playStarted_ = false;
};

}  // namespace plimora
