// The ordered record of what the game asked of a simulated service, kept so that tests can read it back.
#pragma once

#include <string>
#include <vector>

#include "platform/Json.h"

namespace platform {

struct ServiceCall {
    std::string name;
    Json args = Json::object();
};

// The ordered record of a service's requests.
class CallLog {
  public:
    void add(std::string name, Json args = Json::object()) {
        calls_.push_back({std::move(name), std::move(args)});
    }
    [[nodiscard]] const std::vector<ServiceCall>& all() const { return calls_; }
    [[nodiscard]] std::size_t count(std::string_view name) const {
        std::size_t n = 0;
        for (const auto& call : calls_) n += call.name == name ? 1 : 0;
        return n;
    }
    // The last call of that name, or null when none was made.
    [[nodiscard]] const ServiceCall* last(std::string_view name) const {
        for (auto it = calls_.rbegin(); it != calls_.rend(); ++it) {
            if (it->name == name) return &*it;
        }
        return nullptr;
    }
    [[nodiscard]] std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& call : calls_) out.push_back(call.name);
        return out;
    }
    void clear() { calls_.clear(); }

  private:
    std::vector<ServiceCall> calls_;
};

}  // namespace platform
