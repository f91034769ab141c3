// The toasts at the bottom of the play screen: a new creature level, an achievement reached, new
// achievements available. One at a time, oldest first, never under a popup or during a world change; a
// popup that opens sends the toast on screen away.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/Handle.h"
#include "core/Signal.h"
#include "engine/Entity.h"
#include "engine/Timers.h"

namespace engine {
class ActionRunner;
class Sprite;
}  // namespace engine

namespace plimora {

class NotificationController {
  public:
    NotificationController() = delete;

    // The poll's period, how long a toast stays fully in, and its slides in seconds.
    static constexpr int POLL_MS = 1000;
    static constexpr float SLIDE_IN_SECONDS = 0.5f;
    static constexpr float SHOWN_SECONDS = 4.0f;
    static constexpr float SLIDE_OUT_SECONDS = 0.75f;
    static constexpr float PAUSE_SECONDS = 0.2f;
    static constexpr float HIDE_SECONDS = 1.0f;

    // Toasts waiting to be shown: new ones go in at the front, the next one comes from the back. Each
    // entity's sprite is the toast's background picture.
    static inline std::vector<engine::EntityPtr> notifications;
    // A toast was placed on the screen / has slid in / has been removed.
    static inline core::Signal<engine::Sprite*> started, shown, ended;
    // From the poll's request until the toast has been removed, waits included.
    static inline bool isAnimating = false;
    // The toast on the screen (its background sprite), or null.
    static inline engine::Sprite* currentNotification = nullptr;
    static inline engine::ActionRunner* currentScript = nullptr;
    static inline float startY = 0;
    static inline float targetY = 0;

    // Needs the layout's screen size. Starts the poll and listens for popups that start to open.
    static void init();

    // Each reports "notification" appeared and queues a toast; the poll shows it.
    static void showNewCreature(int level);
    static void showAchievement(const std::string& achievementId);
    static void showNewAchievements(const std::string& firstAchievementId);

    // A toast entity laid out around its background; the "special" background is the new creature's.
    // A missing side picture is left out.
    static engine::EntityPtr makeNewNotification(const std::string& text, engine::EntityPtr left = nullptr,
                                                 engine::EntityPtr right = nullptr, bool special = false);
    static void showNextNotification();
    static void hideNotification();
    static void animationEnded();

    // The world whose pack holds a creature level's pictures: the first whose highest level reaches it.
    [[nodiscard]] static int worldOfLevel(int level);

    // Back to a new run (tests): the queue, the toast on screen, the poll and every listener.
    static void reset();

  private:
    static void poll();
    static void onTapped(engine::Entity& toast, std::function<void()> onTap, bool firstTapOnly);

    // The toast on the screen, which goes with the toast layer when the play scene is replaced.
    static inline core::Handle<engine::Entity> currentEntity_;
    static inline core::ScopedConnection waiting_;
    static inline std::vector<engine::TimerHandle> polls_;
    static inline std::vector<core::ScopedConnection> popupListeners_;
};

}  // namespace plimora
