/*
 * Covers the two ways of looking things up: across the whole engine by tag or component type, and
 * from one object through its children or parents. Each test builds a small tree with a hidden
 * branch placed ahead of the visible match, so that a search which forgets to skip hidden objects
 * returns the wrong pointer. Passing true includes hidden objects.
 */
#include "engine/EngineFixture.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/runtime/Engine.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// Empty component types, distinct only by type, so a lookup can match nothing but the type asked
// for.
struct Marker : Component {};
struct Other : Component {};

class FindTest : public test::EngineTest {
protected:
    GameObject* Tagged(const char* name, const char* tag, Transform* parent = nullptr) {
        GameObject* object = Make(name, parent);
        object->SetTag(tag);
        return object;
    }
};

TEST_F(FindTest, FindWithTagReturnsTheFirstActiveInCreationOrder) {
    GameObject* holder = Make("Holder");
    GameObject* hidden = Tagged("Hidden", "Player", &holder->transform());
    GameObject* first = Tagged("First", "Player");
    GameObject* second = Tagged("Second", "Player");
    // Hides Hidden through its parent while its own flag stays on, so the search has to look at
    // the state of the whole chain. Hidden is also the oldest object tagged Player, which makes it
    // the first match once hidden objects are included.
    holder->SetActive(false);
    first->transform().SetAsLastSibling(); // sibling order does not matter
    // Second becomes a child of First, so that destroying First later takes both out of the
    // search.
    second->transform().SetParent(&first->transform());

    EXPECT_EQ(engine.FindWithTag("Player"), first);
    EXPECT_EQ(engine.FindWithTag("Player", true), hidden);
    EXPECT_EQ(engine.FindGameObjectsWithTag("Player"), (std::vector<GameObject*>{first, second}));
    EXPECT_EQ(engine.FindGameObjectsWithTag("Player", true).size(), 3u);
    EXPECT_EQ(engine.FindWithTag("player"), nullptr) << "tags are case-sensitive";

    engine.Destroy(first);
    EXPECT_EQ(engine.FindWithTag("Player"), first) << "until the end of the frame";
    RunFrames(1);
    EXPECT_EQ(engine.FindWithTag("Player"), nullptr) << "Second went with its parent";
    // Hidden is under Holder, not First, so it survives and is still found on request.
    EXPECT_EQ(engine.FindWithTag("Player", true), hidden);
}

TEST_F(FindTest, FindObjectOfTypeSkipsHiddenObjectsUnlessAsked) {
    GameObject* hidden = Make("Hidden");
    Marker* inHidden = hidden->AddComponent<Marker>();
    hidden->SetActive(false);
    GameObject* plain = Make("Plain");
    // A visible object without a Marker, created before Shown, which the search must pass over by
    // type.
    plain->AddComponent<Other>();
    GameObject* shown = Make("Shown");
    Marker* inShown = shown->AddComponent<Marker>();
    inShown->SetEnabled(false); // a disabled component still counts
    Marker* later = Make("Later")->AddComponent<Marker>();

    EXPECT_EQ(engine.FindObjectOfType<Marker>(), inShown);
    EXPECT_EQ(engine.FindObjectOfType<Marker>(true), inHidden);
    EXPECT_EQ(engine.FindObjectsOfType<Marker>(), (std::vector<Marker*>{inShown, later}));
    // No Probe was added in this test, so an unmatched type gives null.
    EXPECT_EQ(engine.FindObjectOfType<test::Probe>(), nullptr);
}

TEST_F(FindTest, ComponentLookupsOnAnObjectAndItsFamily) {
    // The tree is Root with HiddenChild and Child, and Grandchild below Child. HiddenChild comes
    // first among the siblings, so its Other precedes the deeper one in depth-first order when
    // hidden objects are included.
    GameObject* root = Make("Root");
    Marker* atRoot = root->AddComponent<Marker>();
    GameObject* hiddenChild = Make("HiddenChild", &root->transform());
    Other* inHidden = hiddenChild->AddComponent<Other>();
    hiddenChild->SetActive(false);
    GameObject* child = Make("Child", &root->transform());
    GameObject* grandchild = Make("Grandchild", &child->transform());
    Other* deep = grandchild->AddComponent<Other>();
    Marker* deepMarker = grandchild->AddComponent<Marker>();

    // On the object only.
    EXPECT_EQ(root->GetComponent<Other>(), nullptr);
    EXPECT_EQ(root->GetComponent<Transform>(), &root->transform());
    // In children: the object itself first, then depth-first; hidden ones only when asked.
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), atRoot);
    EXPECT_EQ(root->GetComponentInChildren<Other>(), deep);
    EXPECT_EQ(root->GetComponentInChildren<Other>(true), inHidden);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(), (std::vector<Marker*>{atRoot, deepMarker}));
    EXPECT_EQ(root->GetComponentsInChildren<Other>(true), (std::vector<Other*>{inHidden, deep}));
    EXPECT_EQ(child->GetComponentInChildren<Marker>(), deepMarker);
    // In parents: the object itself first, then up to the root.
    EXPECT_EQ(grandchild->GetComponentInParent<Marker>(), deepMarker);
    EXPECT_EQ(child->GetComponentInParent<Marker>(), atRoot);
    // The upward search doesn't look at siblings or descendants: both Other components sit outside
    // the path from Child to Root.
    EXPECT_EQ(child->GetComponentInParent<Other>(), nullptr);

    // A component on its way out is no longer found once it is gone.
    engine.Destroy(deep);
    RunFrames(1);
    // The Other under HiddenChild still exists, but this search skips hidden objects and so
    // returns null. The Marker that shared Grandchild with the destroyed component is untouched.
    EXPECT_EQ(root->GetComponentInChildren<Other>(), nullptr);
    EXPECT_EQ(grandchild->GetComponent<Marker>(), deepMarker);
}

} // namespace
} // namespace engine
