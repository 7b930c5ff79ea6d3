#include "engine/object/Object.h"

namespace engine {

Object::Object() : life_(std::make_shared<Liveness>()) {}

Object::~Object() {
    life_->alive = false;
}

MissingObjectError::MissingObjectError()
    : std::runtime_error("The object behind this handle has been destroyed or was never set") {}

namespace detail {
void ThrowMissingObject() {
    throw MissingObjectError();
}
} // namespace detail

} // namespace engine
