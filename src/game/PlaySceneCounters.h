// The play scene's interstitial counters and flags that the game context reads or resets. They are
// the play scene's own fields (its clock counts them); they live here so that the gate, the save and
// the pointer-up reset work before and without a play scene. Start-up's ad handlers and the
// rewarded-video offers reset them through the same fields.
#pragma once

namespace plimora {

struct PlaySceneCounters {
    // Seconds of play-scene frames since the last interstitial or rewarded video.
    static inline double midrollDT = 0;
    // Interstitials shown in this run.
    static inline int midrollsShown = 0;
    // No interstitial while set (world closing, rewarded-video offers, the special present's offer).
    static inline bool isPreventMidroll = false;
    // True while a world closes; the game context then saves nothing.
    static inline bool isClosingWorld = false;
    // Seconds since the last pointer release anywhere; the game context resets it.
    static inline double delataTimeFromLastTouch = 0;

    static void reset() {
        midrollDT = 0;
        midrollsShown = 0;
        isPreventMidroll = false;
        isClosingWorld = false;
        delataTimeFromLastTouch = 0;
    }
};

}  // namespace plimora
