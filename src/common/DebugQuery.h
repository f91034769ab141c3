// Developer overrides of a few game values; switched off in every build, so each query answers its default.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plimora {

class DebugQuery {
  public:
    DebugQuery() = delete;

    static bool isDebugQuery();
    static void init();
    static std::optional<int> getInt(std::string_view key, std::optional<int> fallback = std::nullopt);
    static std::optional<double> getFloat(std::string_view key,
                                          std::optional<double> fallback = std::nullopt);
    static std::optional<bool> getBool(std::string_view key, std::optional<bool> fallback = std::nullopt);
    static std::optional<std::string> getString(std::string_view key,
                                                std::optional<std::string> fallback = std::nullopt);

    // The override list: made empty on first use and never filled.
    static const std::vector<std::pair<std::string, std::string>>& keyPairs();

  private:
    static std::optional<std::vector<std::pair<std::string, std::string>>>& pairsStorage();
};

}  // namespace plimora
