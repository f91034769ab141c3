/*
 * Holds one record's progress and status and moves it along: while the record is active,
 * onUpdate() polls the check, stores the capped count and sets achieved once the target is
 * reached. The constructor fills in progress but leaves the status as given, so an active record
 * that starts at its target turns achieved at its first poll.
 */
#include "game/Achievement.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace plimora {

Achievement::Achievement(std::string recordId, double recordTarget, AchievementStatus initialStatus,
                         CheckMethod check, std::string recordCategory, double period)
    : id(std::move(recordId)),
      category(std::move(recordCategory)),
      target(recordTarget),
      checkMethod(std::move(check)),
      checkTime(period) {
    set_status(initialStatus);
    switch (initialStatus) {
        case AchievementStatus::active:
            if (checkMethod) set_progress(checkMethod());
            break;
        case AchievementStatus::achieved:
        case AchievementStatus::claimed:
            set_progress(target);
            break;
        default:
            break;
    }
}

void Achievement::set_status(AchievementStatus status) {
    status_ = status;
    changedStatus.emit(status, this);
}

void Achievement::set_progress(double value) {
    // Overwritten on every set, so after an unchanged value lastProgress_ equals progress_.
    lastProgress_ = progress_;
    // A broken count must not pass for a reached target.
    progress_ = std::isfinite(value) ? std::min(target, value) : 0;
    if (progress_ != lastProgress_) updated.emit(progress_, target);
}

void Achievement::claim() {
    if (status_ == AchievementStatus::achieved) {
        set_status(AchievementStatus::claimed);
    } else if (status_ == AchievementStatus::failed) {
        set_status(AchievementStatus::failedClaimed);
    }
}

void Achievement::onUpdate(float dt) {
    // With checkTime 1 and frames of 0.4, the third frame brings the sum to 1.2 and polls.
    currentTime += dt;
    if (currentTime < checkTime) return;
    // The excess is dropped: one poll per period of play at most, never a burst after a long frame.
    currentTime = 0;
    if (status_ != AchievementStatus::active) return;
    if (checkMethod) set_progress(checkMethod());
    if (progress_ >= target) set_status(AchievementStatus::achieved);
}

}  // namespace plimora
