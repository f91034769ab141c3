// The six statuses of an achievement and their stored texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plimora {

enum class AchievementStatus { hidden, active, achieved, claimed, failed, failedClaimed };

// The text kept in the game-state document ("hidden", "active", ..., "failedClaimed").
[[nodiscard]] std::string_view statusText(AchievementStatus status);
// Nothing for a text that names no status.
[[nodiscard]] std::optional<AchievementStatus> statusFromText(std::string_view text);

}  // namespace plimora
