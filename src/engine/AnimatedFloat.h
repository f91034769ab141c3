// A float that can be set directly or driven over time by a behaviour (a tween with easing).
#pragma once

#include <memory>

#include "core/Handle.h"
#include "core/Signal.h"
#include "engine/Easing.h"

namespace engine {

class Component;

// Drives an AnimatedFloat; asked for the new value every update until it reports completion.
class Behavior {
  public:
    virtual ~Behavior() = default;
    virtual float update(float dt) = 0;
    [[nodiscard]] virtual bool isComplete() const = 0;
};

// From `from` to `to` over `seconds`; lands exactly on `to`.
class Tween final : public Behavior {
  public:
    Tween(float from, float to, float seconds, EaseFunction ease = nullptr);
    float update(float dt) override;
    [[nodiscard]] bool isComplete() const override { return elapsed_ >= seconds_ - 1e-5f; }

  private:
    float from_, to_, seconds_, elapsed_ = 0;
    EaseFunction ease_;
};

class AnimatedFloat {
  public:
    explicit AnimatedFloat(float value = 0) : value_(value) {}
    AnimatedFloat(const AnimatedFloat&) = delete;
    AnimatedFloat& operator=(const AnimatedFloat&) = delete;
    ~AnimatedFloat();

    [[nodiscard]] float get() const { return value_; }
    operator float() const { return value_; }  // NOLINT: reads like the plain value it stands for
    // Sets the value and ends any running behaviour; `changed` fires only when the value differs.
    void set(float value);
    AnimatedFloat& operator=(float value) {
        set(value);
        return *this;
    }

    void animate(float from, float to, float seconds, EaseFunction ease = nullptr);
    void animateTo(float to, float seconds, EaseFunction ease = nullptr);
    void animateBy(float by, float seconds, EaseFunction ease = nullptr);

    // Advances the behaviour; a completed behaviour is dropped after setting its last value.
    void update(float dt);

    void setBehavior(std::unique_ptr<Behavior> behavior);
    [[nodiscard]] Behavior* behavior() const { return behavior_.get(); }
    [[nodiscard]] bool isAnimating() const { return behavior_ != nullptr; }

    // (new, old) on every real change.
    core::Signal<float, float> changed;

    [[nodiscard]] const std::shared_ptr<core::LifeToken>& lifeToken() const;
    [[nodiscard]] core::Handle<AnimatedFloat> handle() { return core::Handle<AnimatedFloat>(this); }
    // For a value that is a member of a component: handles to it (the animate actions hold one) die
    // when the component is removed, not only when it is freed.
    void setLifeOwner(const Component* owner) { lifeOwner_ = owner; }

  private:
    void assign(float value);

    float value_;
    std::unique_ptr<Behavior> behavior_;
    mutable std::shared_ptr<core::LifeToken> token_;
    const Component* lifeOwner_ = nullptr;
};

}  // namespace engine
