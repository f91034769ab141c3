/*
 * Keeps settings and clocks for the object's whole life, while services and opened stores belong
 * to a single run and are replaced by restart.
 */
#include "RunRestart.h"

#include <stdexcept>
#include <system_error>

namespace support {

namespace {

platform::Settings withDataDir(const std::filesystem::path& dataDir) {
    auto settings = platform::Settings::defaults();
    settings.dataDir = dataDir;
    return settings;
}

}  // namespace

RunRestart::RunRestart(const std::filesystem::path& dataDir) : RunRestart(withDataDir(dataDir)) {}

RunRestart::RunRestart(platform::Settings settings)
    : settings_(std::move(settings)),
      services_(std::make_unique<platform::PhoneServices>(settings_, clock_, wall_)) {}

platform::LocalStore& RunRestart::store(const std::string& name) {
    auto& slot = stores_[name];
    if (!slot) {
        slot = platform::LocalStore::open(settings_.dataDir, name);
        if (!slot) throw std::invalid_argument("not a store name: " + name);
    }
    return *slot;
}

void RunRestart::advance(std::chrono::milliseconds by, std::chrono::milliseconds step) {
    // A step of zero or less would never finish the loop, so the span is then moved in one go.
    // With by = 25 and step = 10 the moves are 10, 10 and 5, with a poll after each.
    if (step.count() <= 0) step = by;
    services_->poll();
    for (auto done = std::chrono::milliseconds(0); done < by;) {
        const auto move = std::min(step, by - done);
        clock_.advance(move);
        wall_.advance(move);
        done += move;
        services_->poll();
    }
}

// References obtained earlier from store() or services() dangle after this call.
void RunRestart::restart() {
    stores_.clear();
    services_.reset();
    services_ = std::make_unique<platform::PhoneServices>(settings_, clock_, wall_);
    ++runs_;
}

}  // namespace support
