#include "engine/object/Object.h"

namespace engine {

Object::Object() : life_(std::make_shared<Liveness>()) {}

Object::~Object() { life_->alive = false; }

} // namespace engine
