/*
 * Animates a float towards each value a connected int reports and holds at most one link, dropped
 * on removal and destruction.
 */
#include "common/SmoothUpdater.h"

namespace plimora {

SmoothUpdater::SmoothUpdater(float rate_, engine::EaseFunction ease_) : rate(rate_), ease(ease_) {}

SmoothUpdater::~SmoothUpdater() { disconnect(); }

SmoothUpdater& SmoothUpdater::connectInt(engine::ObservableInt& value) {
    disconnect();
    valueConnection_ = value.changed.connect([this](int now, int before) { onChangeInt(now, before); });
    return *this;
}

void SmoothUpdater::disconnect() {
    valueConnection_.dispose();
    valueConnection_ = {};
}

void SmoothUpdater::onChangeInt(int now, int) {
    // Starts from the value reached so far: a change to 70 arriving at 40 runs from 40 to 70
    // without a jump.
    current.animate(current.get(), static_cast<float>(now), rate, ease);
}

void SmoothUpdater::onUpdate(float dt) { current.update(dt); }

void SmoothUpdater::onRemoved() { disconnect(); }

}  // namespace plimora
