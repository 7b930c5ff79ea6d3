#include "game/drone/DroneController.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "kit/camera/VirtualCamera.h"
#include "kit/input/InputAxes.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kBodyMass = 0.1f;
constexpr float kBodyDrag = 10.0f;
// The guard stops the motion this far short of what it meets, so the next step starts clear.
constexpr float kSkin = 0.02f;
// Height steps of the search for a free spot.
constexpr float kSearchStep = 0.25f;

float Finite(float value) {
    return std::isfinite(value) ? value : 0.0f;
}

float Held(float component, float limit) {
    return std::abs(component) > limit ? std::copysign(limit, component) : component;
}

bool IsEmpty(const engine::Bounds& box) {
    return !(box.max.x > box.min.x && box.max.y > box.min.y && box.max.z > box.min.z);
}

} // namespace

engine::Vector3 DroneController::LimitPerAxis(engine::Vector3 velocity, float limit) {
    const float top = std::isfinite(limit) ? std::abs(limit) : 0.0f;
    velocity.x = Held(Finite(velocity.x), top);
    velocity.z = Held(Finite(velocity.z), top);
    velocity.y = Held(Finite(velocity.y), top);
    return velocity;
}

void DroneController::ChangeFOV(float fov) {
    virtualCamera->lens.fieldOfView = fov;
}

void DroneController::ChangeRotation(float x) {
    virtualCamera->lens.dutch = x;
}

void DroneController::TargetLook(engine::Transform* target) {
    virtualCamera->lookAt = target;
}

void DroneController::ClearTarget() {
    const engine::Vector3 angles = virtualCamera->transform().localEulerAngles();
    rotX = angles.y;
    rotY = angles.x;
    rotTarget->SetLocalRotation(engine::Quaternion::Euler(rotY, rotX, 0.0f));
    virtualCamera->lookAt = lookTarget;
}

void DroneController::Start() {
    if (engine::Rigidbody* rb = body.Get()) {
        rb->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
        rb->SetUseGravity(false);
        rb->SetMass(kBodyMass);
        rb->SetDrag(kBodyDrag);
    } else {
        log().Error(gameObject().name() + ": the drone has no body to fly");
    }
    if (!IsEmpty(worldBounds)) {
        return;
    }
    bool any = false;
    engine::Bounds world;
    for (const engine::Collider* collider : engine().FindObjectsOfType<engine::Collider>()) {
        if (collider->isTrigger() || collider->attachedRigidbody() != nullptr) {
            continue;
        }
        const engine::Bounds b = collider->bounds();
        if (!any) {
            world = b;
            any = true;
            continue;
        }
        world.min = {std::min(world.min.x, b.min.x), std::min(world.min.y, b.min.y),
                     std::min(world.min.z, b.min.z)};
        world.max = {std::max(world.max.x, b.max.x), std::max(world.max.y, b.max.y),
                     std::max(world.max.z, b.max.z)};
    }
    if (any) {
        world.max.y += kCeiling;
        worldBounds = world;
    }
}

void DroneController::Update() {
    engine::Engine& e = engine();
    const float h = kit::input::InputAxes::GetAxis(e, "Horizontal");
    const float v = kit::input::InputAxes::GetAxis(e, "Vertical");
    const float dt = e.time().deltaTime();
    rotX += kit::input::InputAxes::GetAxis(e, "WW") * sensitivity * dt;
    rotY -= kit::input::InputAxes::GetAxis(e, "SS") * sensitivity * dt;
    // A look rate that is no number would leave the view lost for good.
    rotX = std::isfinite(rotX) ? std::fmod(rotX, 360.0f) : 0.0f;
    rotY = std::isfinite(rotY) ? std::fmod(rotY, 360.0f) : 0.0f;
    if (engine::Transform* turned = rotTarget.Get()) {
        turned->SetLocalRotation(engine::Quaternion::Euler(rotY, rotX, 0.0f));
    }
    const engine::Camera* view = mainCamera.Get();
    if (view == nullptr) {
        view = engine::Camera::Main(e);
    }
    const engine::Quaternion facing =
        view != nullptr ? view->transform().rotation() : transform().rotation();
    direction = facing * engine::Vector3{h, 0.0f, v};
}

void DroneController::FixedUpdate() {
    engine::Rigidbody* rb = body.Get();
    if (rb == nullptr) {
        return;
    }
    const float step = engine().time().deltaTime();
    const engine::Vector3 d = direction.Normalized();
    // The driving force over this step, taken into the velocity here so that the limit holds
    // for the velocity the step moves with (a force left to the step would add a whole step's
    // worth past it).
    const engine::Vector3 force = d * Finite(speed) * Finite(acceleration);
    engine::Vector3 velocity = rb->velocity() + force / rb->mass() * step;
    velocity = LimitPerAxis(velocity, speed);

    engine::Vector3 position = rb->position();
    if (!IsEmpty(worldBounds)) {
        // Out of the world it stops at the edge: the way out is closed, sliding along it is not.
        const engine::Vector3 low = worldBounds.min + engine::Vector3::One * clearance;
        const engine::Vector3 high = worldBounds.max - engine::Vector3::One * clearance;
        const engine::Vector3 held{std::clamp(position.x, low.x, std::max(low.x, high.x)),
                                   std::clamp(position.y, low.y, std::max(low.y, high.y)),
                                   std::clamp(position.z, low.z, std::max(low.z, high.z))};
        const auto close = [](float at, float lo, float hi, float& v) {
            if ((at <= lo && v < 0.0f) || (at >= hi && v > 0.0f)) {
                v = 0.0f;
            }
        };
        close(held.x, low.x, high.x, velocity.x);
        close(held.y, low.y, high.y, velocity.y);
        close(held.z, low.z, high.z, velocity.z);
        if (!(held == position)) {
            rb->SetPosition(held);
            position = held;
        }
    }
    rb->SetVelocity(GuardedVelocity(position, velocity, step));
}

engine::Vector3 DroneController::GuardedVelocity(const engine::Vector3& position,
                                                 engine::Vector3 velocity, float step) {
    const float speedNow = velocity.Magnitude();
    const float travel = speedNow * step;
    if (!(travel > 1e-6f)) {
        return velocity;
    }
    const engine::Vector3 ahead = velocity / speedNow;
    // Nothing within reach of this step's motion: the usual case costs one query. Pressed
    // against a surface, the step goes straight to the rays, which find it anyway.
    if (!nearSurface_ &&
        !Overlaps(position + ahead * (0.5f * travel), clearance + 0.5f * travel + kSkin)) {
        return velocity;
    }
    // A ray along the motion from the sphere's centre: the surface it meets is taken as a
    // plane, which the sphere touches when its centre is a radius from it. Only when it meets
    // nothing near, rays from four points near the sphere's rim look for what the sphere would
    // graze (a rim ray starts `rimDepth` behind the part of the sphere ahead of it). Much cheaper
    // than sweeping the sphere; what they miss (an edge between two rim rays, a second wall in
    // a corner) the contacts of the step push back.
    constexpr float kRim = 0.9f;
    // Surfaces met at a slant flatter than this are the rim rays' to find.
    constexpr float kSlant = 0.3f;
    const float rimDepth = clearance * std::sqrt(1.0f - kRim * kRim);
    const engine::PhysicsWorld& world = engine().physics();
    const auto cast = [&](const engine::Vector3& from, float length, engine::RaycastHit& hit) {
        return world.Raycast(from, ahead, hit, length, engine::PhysicsWorld::kDefaultRaycastLayers,
                             engine::QueryTriggerInteraction::Ignore) &&
               !(hit.rigidbody != nullptr && hit.rigidbody == body.Get());
    };
    // Room along the motion before the sphere touches, and the surface it would touch.
    float room = travel;
    engine::Vector3 normal;
    engine::RaycastHit hit;
    if (cast(position, travel + clearance / kSlant + kSkin, hit) &&
        -engine::Vector3::Dot(ahead, hit.normal) > kSlant) {
        const float slant = -engine::Vector3::Dot(ahead, hit.normal);
        room = std::max(hit.distance - clearance / slant - kSkin, 0.0f);
        normal = hit.normal;
    } else {
        engine::Vector3 side = engine::Vector3::Cross(engine::Vector3::Up, ahead);
        side = side.SqrMagnitude() < 1e-6f ? engine::Vector3::Right : side.Normalized();
        const engine::Vector3 lift = engine::Vector3::Cross(ahead, side);
        for (const engine::Vector3& offset : {side, side * -1.0f, lift, lift * -1.0f}) {
            if (cast(position + offset * (kRim * clearance), travel + rimDepth + kSkin, hit) &&
                hit.distance - rimDepth - kSkin < room) {
                room = std::max(hit.distance - rimDepth - kSkin, 0.0f);
                normal = hit.normal;
            }
        }
    }
    nearSurface_ = normal != engine::Vector3::Zero;
    if (!nearSurface_) {
        return velocity;
    }
    // Only the part of the motion into the surface is cut, to what reaches it this step.
    const float into = -engine::Vector3::Dot(velocity, normal);
    const float allowed = room * std::max(-engine::Vector3::Dot(ahead, normal), 0.0f) / step;
    if (into > allowed) {
        velocity += normal * (into - allowed);
    }
    return velocity;
}

bool DroneController::Overlaps(const engine::Vector3& centre, float radius) const {
    for (const engine::Collider* collider : engine().physics().OverlapSphere(
             centre, radius, engine::PhysicsWorld::kDefaultRaycastLayers,
             engine::QueryTriggerInteraction::Ignore)) {
        if (collider->attachedRigidbody() == nullptr ||
            collider->attachedRigidbody() != body.Get()) {
            return true;
        }
    }
    return false;
}

engine::Vector3 DroneController::FreeSpotAbove(const engine::Vector3& wanted) const {
    const engine::Vector3 start{Finite(wanted.x), Finite(wanted.y), Finite(wanted.z)};
    for (float up = 0.0f; up <= kSearchHeight; up += kSearchStep) {
        const engine::Vector3 spot = start + engine::Vector3::Up * up;
        if (!Overlaps(spot, clearance)) {
            return spot;
        }
    }
    return start + engine::Vector3::Up * kSearchHeight;
}
