/*
 * Marks an object destroyed in its destructor, so handles that outlive it read as null, and throws
 * for empty handles.
 */
#include "engine/object/Object.h"

namespace engine {

Object::Object() = default;

Object::~Object() {
    MarkDestroyed();
}

MissingObjectError::MissingObjectError()
    : std::runtime_error("The object behind this handle has been destroyed or was never set") {}

namespace detail {
void ThrowMissingObject() {
    throw MissingObjectError();
}
} // namespace detail

} // namespace engine
