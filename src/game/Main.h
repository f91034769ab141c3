// The start-up's layout facts that the game's classes read: how many stage pixels one layout unit takes.
#pragma once

namespace plimora {

struct Main {
    // Stage pixels per layout unit (the view entity's scale); the start-up's layout sets it.
    static inline double scale = 1;

    static void reset() { scale = 1; }
};

}  // namespace plimora
