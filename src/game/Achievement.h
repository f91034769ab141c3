// One achievement: its id, pack, target and progress, the check that counts toward it, and its status,
// announced on every set. An active record on the tree polls its check once per check period.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/Signal.h"
#include "engine/Component.h"
#include "game/AchievementStatus.h"

namespace plimora {

class Achievement : public engine::Component {
  public:
    // Also the record's name in the analytics events.
    static constexpr std::string_view Key = "Achievement_1";
    [[nodiscard]] std::string_view name() const override { return Key; }

    using CheckMethod = std::function<double()>;

    // The status is set before anyone listens; the progress follows from it: the check's value (capped)
    // when active, the target when achieved or claimed, else 0 (a hidden record never calls its check).
    Achievement(std::string id, double target, AchievementStatus initialStatus, CheckMethod checkMethod,
                std::string category = "default", double checkTime = 1);

    // Announces the status even when it is unchanged.
    void set_status(AchievementStatus status);
    // Capped at the target; announced on `updated` only when it differs from the value before.
    void set_progress(double value);
    // achieved -> claimed, failed -> failedClaimed; other statuses stay.
    void claim();

    [[nodiscard]] AchievementStatus status() const { return status_; }
    [[nodiscard]] double progress() const { return progress_; }
    [[nodiscard]] double lastProgress() const { return lastProgress_; }

    const std::string id;
    const std::string category;
    const double target;
    const CheckMethod checkMethod;
    const double checkTime;
    double currentTime = 0;

    // (progress, target)
    core::Signal<double, double> updated;
    // (status, record)
    core::Signal<AchievementStatus, Achievement*> changedStatus;

  protected:
    void onUpdate(float dt) override;

  private:
    AchievementStatus status_ = AchievementStatus::hidden;
    double progress_ = 0;
    double lastProgress_ = 0;
};

}  // namespace plimora
