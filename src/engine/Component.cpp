/*
 * A component's life token is made on first request and tells its holders when the component is
 * gone.
 */
#include "engine/Component.h"

#include "engine/Entity.h"

namespace engine {

Component::~Component() {
    if (token_) token_->alive = false;
}

void Component::dispose() {
    if (owner_) owner_->remove(*this);
}

const std::shared_ptr<core::LifeToken>& Component::lifeToken() const {
    if (!token_) {
        token_ = std::make_shared<core::LifeToken>();
        // A token first asked for after removal starts out dead.
        token_->alive = !removed_;
    }
    return token_;
}

}  // namespace engine
