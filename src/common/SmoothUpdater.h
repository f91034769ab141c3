// Eases a shown real value towards each new value of an observable int, so a counter runs up.
#pragma once

#include <string_view>

#include "core/Signal.h"
#include "engine/AnimatedFloat.h"
#include "engine/Component.h"
#include "engine/Easing.h"
#include "engine/ObservableValue.h"

namespace plimora {

class SmoothUpdater : public engine::Component {
  public:
    static constexpr std::string_view Key = "SmoothUpdater";

    explicit SmoothUpdater(float rate = 1, engine::EaseFunction ease = nullptr);
    ~SmoothUpdater() override;

    [[nodiscard]] std::string_view name() const override { return Key; }

    // Drops any earlier link; the int's present value is not taken over, only its later changes.
    SmoothUpdater& connectInt(engine::ObservableInt& value);
    void disconnect();
    void onChangeInt(int now, int before);

    // (new, old) on every update while the value moves.
    [[nodiscard]] core::Signal<float, float>& changed() { return current.changed; }

    float rate;
    engine::EaseFunction ease;
    engine::AnimatedFloat current{0};

  protected:
    void onUpdate(float dt) override;
    void onRemoved() override;

  private:
    core::SignalConnection valueConnection_;
};

}  // namespace plimora
