#include "content/ambient/CatMotions.h"

#include "content/ambient/CatModel.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

namespace content::ambient {

namespace {

using engine::AnimationClip;
using engine::AnimatorController;
using engine::Vector3;
using Kind = AnimatorController::Condition::Kind;

constexpr float kTau = 2.0f * engine::Mathf::Pi;

// Each part's local position and Euler angles (degrees).
struct PartPose {
    Vector3 position;
    Vector3 euler;
};
using Pose = std::array<PartPose, kCatParts>;

PartPose& At(Pose& pose, CatPart part) {
    return pose[static_cast<std::size_t>(part)];
}

Pose Rest() {
    Pose pose;
    for (std::size_t i = 0; i < kCatParts; ++i) {
        pose[i] = {CatRest()[i].position, CatRest()[i].euler};
    }
    return pose;
}

void TurnLegs(Pose& pose, float frontLeft, float frontRight, float backLeft, float backRight) {
    At(pose, CatPart::LegFrontLeft).euler.x += frontLeft;
    At(pose, CatPart::LegFrontRight).euler.x += frontRight;
    At(pose, CatPart::LegBackLeft).euler.x += backLeft;
    At(pose, CatPart::LegBackRight).euler.x += backRight;
}

// Bends the tail sideways (degrees spread over its pieces) and lifts it.
void BendTail(Pose& pose, float sideways, float lift = 0.0f) {
    At(pose, CatPart::Tail1).euler += Vector3{lift, 0.5f * sideways, 0.0f};
    At(pose, CatPart::Tail2).euler.y += 0.3f * sideways;
    At(pose, CatPart::Tail3).euler.y += 0.2f * sideways;
}

// Breathing: the body rises and falls a few millimetres.
void Breathe(Pose& pose, float u, float depth = 0.003f) {
    At(pose, CatPart::Body).position.y += depth * std::sin(kTau * u);
}

// Sitting up: haunches on the floor, front legs straight down, head level, tail round the side.
Pose Sitting() {
    Pose pose = Rest();
    At(pose, CatPart::Body) = {{0.0f, 0.105f, -0.05f}, {-38.0f, 0.0f, 0.0f}};
    At(pose, CatPart::Head).euler = {28.0f, 0.0f, 0.0f};
    TurnLegs(pose, 38.0f, 38.0f, -52.0f, -52.0f);
    At(pose, CatPart::LegBackLeft).position.y += 0.02f;
    At(pose, CatPart::LegBackRight).position.y += 0.02f;
    // The body's tilt already points the tail's root at the floor: the pieces after it level out.
    At(pose, CatPart::Tail1).euler = {-5.0f, 55.0f, 0.0f};
    At(pose, CatPart::Tail2).euler = {30.0f, 35.0f, 0.0f};
    At(pose, CatPart::Tail3).euler = {8.0f, 30.0f, 0.0f};
    return pose;
}

// Lying like a loaf: legs folded under, tail round the flank.
Pose Loafing() {
    Pose pose = Rest();
    At(pose, CatPart::Body).position.y = 0.085f;
    TurnLegs(pose, -82.0f, -82.0f, -88.0f, -88.0f);
    At(pose, CatPart::Head).euler = {5.0f, 0.0f, 0.0f};
    // Down to the floor, then along it.
    At(pose, CatPart::Tail1).euler = {-35.0f, 60.0f, 0.0f};
    At(pose, CatPart::Tail2).euler = {35.0f, 40.0f, 0.0f};
    At(pose, CatPart::Tail3).euler = {0.0f, 35.0f, 0.0f};
    return pose;
}

// Curled up asleep on its side, nose to tail. Lying on its side, the floor's plane is the
// body's own up-and-along plane: the head, legs and tail all curl round toward the belly.
Pose Curled() {
    Pose pose = Rest();
    At(pose, CatPart::Body) = {{0.0f, 0.07f, 0.0f}, {0.0f, 0.0f, 78.0f}};
    At(pose, CatPart::Head).euler = {62.0f, -10.0f, 0.0f};
    TurnLegs(pose, -55.0f, -45.0f, -60.0f, -50.0f);
    At(pose, CatPart::Tail1).euler = {-70.0f, 0.0f, 0.0f};
    At(pose, CatPart::Tail2).euler = {-55.0f, 0.0f, 0.0f};
    At(pose, CatPart::Tail3).euler = {-45.0f, 0.0f, 0.0f};
    return pose;
}

// Rises from 0 to 1 over the first `edge` of the way, holds, and falls back over the last.
float Bump(float u, float edge) {
    const float up = engine::Mathf::SmoothStep(0.0f, 1.0f, u / edge);
    const float down = engine::Mathf::SmoothStep(0.0f, 1.0f, (1.0f - u) / edge);
    return std::min(up, down);
}

// A clip of `keys` + 1 poses sampled from `pose` over u = 0 … 1.
std::shared_ptr<const AnimationClip> Sampled(std::string name, float length, bool loop, int keys,
                                             const std::function<Pose(float u)>& pose) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->length = length;
    clip->loop = loop;
    clip->tracks.resize(kCatParts);
    for (std::size_t p = 0; p < kCatParts; ++p) {
        clip->tracks[p].path = std::string(CatRest()[p].path);
        clip->tracks[p].keys.reserve(static_cast<std::size_t>(keys) + 1);
    }
    for (int k = 0; k <= keys; ++k) {
        const float u = static_cast<float>(k) / static_cast<float>(keys);
        const Pose sample = pose(u);
        for (std::size_t p = 0; p < kCatParts; ++p) {
            clip->tracks[p].keys.push_back(
                {u * length, sample[p].position, engine::Quaternion::Euler(sample[p].euler)});
        }
    }
    return clip;
}

} // namespace

std::shared_ptr<const engine::AnimatorController> CatController(int maxStates) {
    auto graph = std::make_shared<AnimatorController>();

    const int idle = graph->AddState("Idle", Sampled("Idle", 3.2f, true, 16, [](float u) {
                                         Pose pose = Rest();
                                         Breathe(pose, u);
                                         BendTail(pose, 8.0f * std::sin(kTau * u));
                                         At(pose, CatPart::Head).euler.y +=
                                             6.0f * std::sin(kTau * u);
                                         return pose;
                                     }));
    // A trot: diagonal legs swing together, the body bobs twice a stride.
    const int walk = graph->AddState("Walk", Sampled("Walk", 0.6f, true, 16, [](float u) {
                                         Pose pose = Rest();
                                         const float swing = 24.0f * std::sin(kTau * u);
                                         TurnLegs(pose, -swing, swing, swing, -swing);
                                         At(pose, CatPart::Body).position.y +=
                                             0.005f * std::cos(2.0f * kTau * u);
                                         At(pose, CatPart::Head).euler.x +=
                                             3.0f * std::cos(2.0f * kTau * u);
                                         BendTail(pose, 10.0f * std::sin(kTau * u), 10.0f);
                                         return pose;
                                     }));
    const int sit = graph->AddState("Sit", Sampled("Sit", 4.0f, true, 16, [](float u) {
                                        Pose pose = Sitting();
                                        Breathe(pose, u);
                                        At(pose, CatPart::Head).euler.y +=
                                            10.0f * std::sin(kTau * u);
                                        return pose;
                                    }));
    // Sitting, licking a raised front paw.
    const int groom =
        graph->AddState("Groom", Sampled("Groom", 1.2f, true, 12, [](float u) {
                            Pose pose = Sitting();
                            At(pose, CatPart::LegFrontLeft).euler.x -= 75.0f;
                            At(pose, CatPart::LegFrontLeft).position.y += 0.02f;
                            At(pose, CatPart::Head).euler +=
                                {48.0f + 8.0f * std::sin(2.0f * kTau * u), -18.0f, 0.0f};
                            return pose;
                        }));
    // Front legs reach forward, chest down, rump up; then it stands again.
    const int stretch =
        graph->AddState("Stretch", Sampled("Stretch", 3.5f, false, 20, [](float u) {
                            const float s = Bump(u, 0.3f);
                            Pose pose = Rest();
                            At(pose, CatPart::Body).position += {0.0f, -0.045f * s, 0.03f * s};
                            At(pose, CatPart::Body).euler.x += 18.0f * s;
                            TurnLegs(pose, -62.0f * s, -62.0f * s, -8.0f * s, -8.0f * s);
                            At(pose, CatPart::Head).euler.x -= 22.0f * s;
                            At(pose, CatPart::Tail1).euler.x += 25.0f * s;
                            return pose;
                        }));
    // Standing, the head turns one way, then the other, then back.
    const int look =
        graph->AddState("LookAround", Sampled("LookAround", 4.5f, false, 24, [](float u) {
                            Pose pose = Rest();
                            Breathe(pose, 2.0f * u);
                            At(pose, CatPart::Head).euler.y +=
                                55.0f * std::sin(kTau * u) * Bump(u, 0.15f);
                            At(pose, CatPart::Head).euler.x -= 8.0f * Bump(u, 0.2f);
                            BendTail(pose, 20.0f * std::sin(2.0f * kTau * u));
                            return pose;
                        }));
    const int loaf = graph->AddState("Loaf", Sampled("Loaf", 4.0f, true, 16, [](float u) {
                                         Pose pose = Loafing();
                                         Breathe(pose, u, 0.0025f);
                                         At(pose, CatPart::Tail3).euler.y +=
                                             12.0f * std::sin(kTau * u);
                                         return pose;
                                     }));
    // Sitting, the head goes up for the call and comes back down.
    const int meow =
        graph->AddState(kCatMeowState, Sampled(kCatMeowState, 1.8f, false, 18, [](float u) {
                            Pose pose = Sitting();
                            At(pose, CatPart::Head).euler.x -= 22.0f * Bump(u, 0.25f);
                            return pose;
                        }));
    const int swish =
        graph->AddState("TailSwish", Sampled("TailSwish", 2.4f, true, 16, [](float u) {
                            Pose pose = Sitting();
                            Breathe(pose, u);
                            BendTail(pose, 45.0f * std::sin(kTau * u) - 25.0f);
                            return pose;
                        }));
    const int sleep =
        graph->AddState(kCatSleepState, Sampled(kCatSleepState, 3.6f, true, 16, [](float u) {
                            Pose pose = Curled();
                            At(pose, CatPart::Body).position.x += 0.004f * std::sin(kTau * u);
                            return pose;
                        }));

    // Any state: a walk first, then the numbered motions (each may start again).
    graph->transitions.push_back(
        {AnimatorController::kAnyState, walk, {{Kind::If, "Walk"}}, -1.0f, 0.3f});
    const int motions[] = {look, sit, groom, stretch, look, loaf, meow, swish, groom, loaf};
    for (int n = 1; n <= maxStates; ++n) {
        AnimatorController::Transition numbered{
            AnimatorController::kAnyState,
            motions[static_cast<std::size_t>(n - 1) % std::size(motions)],
            {{Kind::Trigger, "SomeState"}, {Kind::Trigger, "State" + std::to_string(n)}},
            -1.0f,
            0.4f};
        numbered.toSelf = true;
        graph->transitions.push_back(std::move(numbered));
    }
    graph->transitions.push_back({walk, idle, {{Kind::IfNot, "Walk"}}, -1.0f, 0.3f});
    graph->transitions.push_back({idle, sleep, {{Kind::If, "Sleeping"}}, -1.0f, 1.2f});
    for (int motion : {sit, groom, stretch, look, loaf, meow, swish}) {
        graph->transitions.push_back({motion, sleep, {{Kind::If, "Sleeping"}}, 1.0f, 1.2f});
    }
    // The one-off motions end standing or sitting, and go on from there.
    graph->transitions.push_back({stretch, idle, {}, 1.0f, 0.4f});
    graph->transitions.push_back({look, idle, {}, 1.0f, 0.4f});
    graph->transitions.push_back({meow, sit, {}, 1.0f, 0.3f});
    graph->transitions.push_back({sleep, idle, {{Kind::IfNot, "Sleeping"}}, -1.0f, 1.0f});
    graph->defaultState = idle;
    return graph;
}

} // namespace content::ambient
