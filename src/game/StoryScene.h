// The picture story a new player sees before the first scene: six pages over the splash that turn every
// 4 seconds until the player turns them by hand, and a skip (later play) button. Leaving happens once,
// whether by the button or by the story's own end, and takes no input after it has begun.
#pragma once

#include <functional>

#include "core/Handle.h"
#include "core/Time.h"
#include "engine/Entity.h"
#include "engine/Timers.h"

namespace plimora {

class StoryScene {
  public:
    static constexpr int PAGES = 6;
    static constexpr core::Milliseconds PAGE_TIME{4000};
    static constexpr float FADE_SECONDS = 0.3f;

    // displayComic: fades the splash's children out and builds the story after splashEntity in scene;
    // leaving it fades the splash back in, releases the story pack and calls onLeft.
    static void displayComic(engine::Entity& scene, engine::Entity& splashEntity,
                             std::function<void()> onLeft);
    static void showPage(int n);
    // The skip (or play) press, and the story's own end after the last page.
    static void leave();

    [[nodiscard]] static int currentPage() { return current_; }
    [[nodiscard]] static bool isLeaving() { return leaving_; }
    [[nodiscard]] static engine::Entity* comicEntity() { return comic_.get(); }

    static void reset();

  private:
    // An arrow or a slide: the pages no longer turn by themselves.
    static void turnByHand(int n);

    static inline core::Handle<engine::Entity> comic_;
    static inline core::Handle<engine::Entity> splash_;
    static inline core::Handle<engine::Entity> pageArea_;
    static inline core::Handle<engine::Entity> backArrow_, nextArrow_, skipButton_;
    static inline core::Handle<engine::Entity> dots_[PAGES];
    static inline engine::TimerHandle pageTimer_;
    static inline std::function<void()> onLeft_;
    static inline int current_ = 0;
    static inline bool shown_ = false;
    static inline bool leaving_ = false;
    static inline bool showsPlay_ = false;
};

}  // namespace plimora
