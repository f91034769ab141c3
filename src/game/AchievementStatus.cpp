/*
 * Translates statuses to their stored texts and back through one shared table, so what is written
 * can be read again.
 */
#include "game/AchievementStatus.h"

#include <array>
#include <utility>

namespace plimora {

namespace {

// Renaming a text here makes statuses saved under the old text unreadable.
constexpr std::array<std::pair<AchievementStatus, std::string_view>, 6> texts{{
    {AchievementStatus::hidden, "hidden"},
    {AchievementStatus::active, "active"},
    {AchievementStatus::achieved, "achieved"},
    {AchievementStatus::claimed, "claimed"},
    {AchievementStatus::failed, "failed"},
    {AchievementStatus::failedClaimed, "failedClaimed"},
}};

}  // namespace

std::string_view statusText(AchievementStatus status) {
    for (const auto& [s, text] : texts)
        if (s == status) return text;
    // Reached only by a value outside the six listed.
    return "hidden";
}

// The match is exact, including case.
std::optional<AchievementStatus> statusFromText(std::string_view text) {
    for (const auto& [s, t] : texts)
        if (t == text) return s;
    return std::nullopt;
}

}  // namespace plimora
