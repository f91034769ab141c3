// Checked (weak) reference to an entity, component or animated value: resolves to null once its target is
// gone.
#pragma once

#include <memory>

namespace core {

// Shared between a target and the handles that watch it; the target clears `alive` when it is disposed.
struct LifeToken {
    bool alive = true;
};

// T needs `const std::shared_ptr<LifeToken>& lifeToken() const`. A handle never keeps its target alive.
template <typename T>
class Handle {
  public:
    Handle() = default;
    Handle(T* target)  // NOLINT: implicit by design, `Handle<Entity> h = &entity;`
        : target_(target), token_(target ? target->lifeToken() : nullptr) {}
    template <typename U>
    Handle(const Handle<U>& other)  // NOLINT: upcasts like raw pointers do
        : target_(other.target_), token_(other.token_) {}

    [[nodiscard]] T* get() const { return token_ && token_->alive ? target_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        target_ = nullptr;
        token_.reset();
    }

  private:
    template <typename U>
    friend class Handle;
    T* target_ = nullptr;
    std::shared_ptr<const LifeToken> token_;
};

}  // namespace core
