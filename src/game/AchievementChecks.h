// The counts the achievements poll, each read from the game-state document (and the level stepper),
// by the name a configuration entry gives in "check_method".
#pragma once

#include <functional>
#include <string>

#include "platform/Json.h"

namespace plimora {

class AchievementChecks {
  public:
    using Json = platform::Json;

    AchievementChecks() = delete;

    // A function that calls the named check with the arguments at every call. A name that names no check
    // gives a function that always answers 0 (logged once, here).
    [[nodiscard]] static std::function<double()> getFunction(const std::string& name, const Json& arguments);
    // Whether a check of that name exists.
    [[nodiscard]] static bool exists(const std::string& name);

    [[nodiscard]] static double specificCreatureAmount(int level);
    [[nodiscard]] static double creatureVariaty(int from, int to);
    [[nodiscard]] static double eggsAmount(int world);
    [[nodiscard]] static double superPobboEggsAmount();
    [[nodiscard]] static double getToWorld(int world);
    [[nodiscard]] static double mergeAmount();
    [[nodiscard]] static double superPobboActivationAmount();
    [[nodiscard]] static double coinsAmount();
    [[nodiscard]] static double starsAmount();
    [[nodiscard]] static double timePlayed();
    [[nodiscard]] static double presentsAmount();
    [[nodiscard]] static double creatureBuyAmount(int level);
    [[nodiscard]] static double getLevel(int n);
};

}  // namespace plimora
