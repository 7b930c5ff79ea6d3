/*
 * Gives the physics tests an engine they step by hand, shorthand for building scenes, and a log of
 * contact callbacks. A test builds objects with the helpers, attaches probes, advances time with
 * Frames, then reads transforms, bodies or journal lines. Probes made through the fixture append
 * to one shared journal, so its order shows how callbacks of different objects interleave. A
 * derived fixture can choose another frame length through the constructor.
 */
#pragma once

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace engine::test {

/// Records every contact and trigger callback of its object as "Object.Hook(Other)".
class ContactProbe : public Component {
public:
    // Not owned. While it is null no line is written, but collisions are still collected and the
    // two callbacks below still run.
    std::vector<std::string>* journal = nullptr;
    std::vector<Collision> collisions; // every Collision it was given, in order
    // Runs after the event is recorded, so a callback that reads the probe's collisions or the
    // journal already finds the current event there.
    std::function<void(ContactProbe&, const Collision&)> onCollisionEnter;
    std::function<void(ContactProbe&, const Collision&)> onCollisionStay;

    void OnCollisionEnter(const Collision& c) override {
        Record("CollisionEnter", c);
        if (onCollisionEnter) {
            onCollisionEnter(*this, c);
        }
    }
    void OnCollisionStay(const Collision& c) override {
        Record("CollisionStay", c);
        if (onCollisionStay) {
            onCollisionStay(*this, c);
        }
    }
    void OnCollisionExit(const Collision& c) override { Record("CollisionExit", c); }
    void OnTriggerEnter(Collider& other) override { Record("TriggerEnter", other); }
    void OnTriggerStay(Collider& other) override { Record("TriggerStay", other); }
    void OnTriggerExit(Collider& other) override { Record("TriggerExit", other); }

private:
    void Record(const char* hook, const Collision& c) {
        // Stored by value, so a test can inspect the collision after the callback has returned.
        collisions.push_back(c);
        Write(hook, c.gameObject->name());
    }
    void Record(const char* hook, Collider& other) { Write(hook, other.gameObject().name()); }
    void Write(const char* hook, const std::string& other) {
        if (journal != nullptr) {
            journal->push_back(gameObject().name() + "." + hook + "(" + other + ")");
        }
    }
};

/// An engine with helpers to build boxes, spheres and bodies, and a shared journal.
class PhysicsTest : public ::testing::Test {
protected:
    // The default frame of 1/60 s is shorter than a 0.02 s physics step, so frames and steps do
    // not pair up one to one; tests that count steps use PhysicsStepTest instead.
    explicit PhysicsTest(float frameStep = 1.0f / 60.0f)
        : engine(Engine::Settings{.frameStep = frameStep, .echoLog = false}) {}

    GameObject* Make(const std::string& name, const Vector3& position,
                     Transform* parent = nullptr) {
        GameObject* object = engine.CreateObject(name, parent);
        // Set after parenting and in world space: a child asked for at z = 5 under a parent at z =
        // 5 ends with a local z of 0.
        object->transform().SetPosition(position);
        return object;
    }
    GameObject* Box(const std::string& name, const Vector3& position,
                    const Vector3& size = Vector3::One, Transform* parent = nullptr) {
        GameObject* object = Make(name, position, parent);
        object->AddComponent<BoxCollider>()->SetSize(size);
        return object;
    }
    /// The ground: a static 20 x 1 x 20 box whose top is at y = 0.
    GameObject* Ground() { return Box("Ground", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}); }
    // Adds no collider. Pair it with Box, or add a shape to the object or to one of its children.
    Rigidbody* Body(GameObject* object, float mass = 1.0f) {
        auto* body = object->AddComponent<Rigidbody>();
        body->SetMass(mass);
        return body;
    }
    ContactProbe* Probe(GameObject* object) {
        auto* probe = object->AddComponent<ContactProbe>();
        probe->journal = &journal;
        return probe;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.RunFrame();
        }
    }
    /// Journal lines containing `fragment`.
    std::vector<std::string> Lines(const std::string& fragment) const {
        std::vector<std::string> out;
        for (const std::string& line : journal) {
            if (line.find(fragment) != std::string::npos) {
                out.push_back(line);
            }
        }
        return out;
    }
    /// The journal without the repeated stay lines, to compare orders.
    std::vector<std::string> WithoutStays() const {
        // Matches the text anywhere in the line, so an object whose name contains "Stay" would
        // lose its enter and exit lines as well.
        std::vector<std::string> out;
        for (const std::string& line : journal) {
            if (line.find("Stay") == std::string::npos) {
                out.push_back(line);
            }
        }
        return out;
    }
    PhysicsWorld& physics() { return engine.physics(); }

    Engine engine;
    std::vector<std::string> journal;
};

/// One frame is exactly one physics step of 0.02 s.
class PhysicsStepTest : public PhysicsTest {
protected:
    PhysicsStepTest() : PhysicsTest(0.02f) {}
};

} // namespace engine::test
