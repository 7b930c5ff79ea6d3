/*
 * Checks which camera counts as the main one, how the field of view is limited, and how animator
 * parameters are addressed. The main camera is looked up per engine: enabled cameras with the main
 * tag come first, then enabled ones without it, in order of creation. One test tries fixed
 * arrangements on fresh scenes, the next changes a single engine step by step between questions.
 * The parameter test needs no controller, since parameters live on the animator itself.
 */
#include "engine/render/Camera.h"

#include "engine/render/Animator.h"
#include "engine/runtime/Engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

TEST(CameraTest, MainPrefersTheFirstEnabledTaggedCameraThenAnyEnabledOne) {
    struct Scene {
        // The engine is declared before the pointers and owns the objects they point to, so they
        // are valid only as long as their Scene.
        Engine engine{{.echoLog = false}};
        Camera* plain = nullptr;
        Camera* tagged = nullptr;
        Camera* taggedToo = nullptr;
        Scene() {
            plain = engine.CreateObject("Plain")->AddComponent<Camera>();
            tagged = engine.CreateObject("Tagged")->AddComponent<Camera>();
            tagged->gameObject().SetTag(std::string(Camera::kMainCameraTag));
            taggedToo = engine.CreateObject("TaggedToo")->AddComponent<Camera>();
            taggedToo->gameObject().SetTag(std::string(Camera::kMainCameraTag));
        }
    };
    struct Case {
        const char* name;
        std::function<void(Scene&)> setUp;
        // A function and not a pointer, because the cameras do not exist until the case's own
        // Scene is built.
        std::function<Camera*(Scene&)> expected;
    };
    const std::vector<Case> cases = {
        {"first tagged", [](Scene&) {}, [](Scene& s) { return s.tagged; }},
        {"tagged disabled", [](Scene& s) { s.tagged->SetEnabled(false); },
         [](Scene& s) { return s.taggedToo; }},
        {"tagged ones hidden or disabled",
         [](Scene& s) {
             // Hiding the object must rule its camera out just as disabling the component does;
             // the case mixes both ways.
             s.tagged->gameObject().SetActive(false);
             s.taggedToo->SetEnabled(false);
         },
         [](Scene& s) { return s.plain; }},
        {"all disabled",
         [](Scene& s) {
             for (Camera* camera : {s.plain, s.tagged, s.taggedToo}) {
                 camera->SetEnabled(false);
             }
         },
         [](Scene&) { return static_cast<Camera*>(nullptr); }},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so switched-off cameras do not carry over to the next.
        Scene scene;
        c.setUp(scene);
        EXPECT_EQ(Camera::Main(scene.engine), c.expected(scene)) << c.name;
    }
}

// The engine keeps the enabled cameras, so every answer must follow changes made after the
// question was last asked.
TEST(CameraTest, MainFollowsCamerasSwitchedRetaggedAndDestroyedAfterItWasAsked) {
    Engine engine{{.echoLog = false}};
    Camera* first = engine.CreateObject("First")->AddComponent<Camera>();
    Camera* second = engine.CreateObject("Second")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(engine), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(engine), second);
    first->SetEnabled(true); // back in its place by creation, not at the end
    EXPECT_EQ(Camera::Main(engine), first);
    // The tag outranks age: the second camera now wins although the first is older and enabled.
    second->gameObject().SetTag(std::string(Camera::kMainCameraTag));
    EXPECT_EQ(Camera::Main(engine), second);
    second->gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(engine), first);
    second->gameObject().SetActive(true);
    EXPECT_EQ(Camera::Main(engine), second);
    engine.Destroy(&second->gameObject());
    // The answer is checked only after a frame has run, which lets the requested destruction take
    // effect.
    engine.RunFrame();
    EXPECT_EQ(Camera::Main(engine), first);
    // Here just the component is destroyed, where the step before destroyed the whole object; both
    // must drop out of the answer.
    engine.Destroy(first);
    engine.RunFrame();
    EXPECT_EQ(Camera::Main(engine), nullptr);
    Camera* late = engine.CreateObject("Late")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(engine), late);
}

TEST(CameraTest, FieldOfViewIsClampedAndNonFiniteRefused) {
    Engine engine({.echoLog = false});
    auto* camera = engine.CreateObject("Camera")->AddComponent<Camera>();
    camera->SetFieldOfView(74.0f);
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 74.0f);
    camera->SetFieldOfView(400.0f);
    EXPECT_FLOAT_EQ(camera->fieldOfView(), Camera::kMaxFieldOfView);
    // NaN passes ordinary range comparisons unnoticed, so it needs its own check. The setter
    // ignores it and the value from the clamped 400 stays.
    camera->SetFieldOfView(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(camera->fieldOfView(), Camera::kMaxFieldOfView);
}

TEST(AnimatorTest, ParametersByNameAndHashAreTheSame) {
    Engine engine({.echoLog = false});
    auto* animator = engine.CreateObject("Cat")->AddComponent<Animator>();
    const int walk = Animator::StringToHash("Walk");
    // The second string is put together at run time, which shows that the hash depends on the
    // characters and not on the address of a literal.
    EXPECT_EQ(walk, Animator::StringToHash(std::string("Wa") + "lk"));
    EXPECT_NE(walk, Animator::StringToHash("Sleeping"));

    // A parameter that was not set yet reads as false, with no need to declare it first.
    EXPECT_FALSE(animator->GetBool(walk));
    animator->SetBool("Walk", true);
    EXPECT_TRUE(animator->GetBool(walk));
    EXPECT_FALSE(animator->GetBool("Sleeping"));

    animator->SetTrigger("State3");
    EXPECT_TRUE(animator->IsTriggerSet(Animator::StringToHash("State3")));
    // Consuming reports that the trigger was set and clears it in the same call, so the name reads
    // as unset afterwards.
    EXPECT_TRUE(animator->ConsumeTrigger(Animator::StringToHash("State3")));
    EXPECT_FALSE(animator->IsTriggerSet("State3"));
    animator->SetTrigger("SomeState");
    animator->ResetTrigger("SomeState");
    EXPECT_FALSE(animator->IsTriggerSet("SomeState"));
}

} // namespace
} // namespace engine
