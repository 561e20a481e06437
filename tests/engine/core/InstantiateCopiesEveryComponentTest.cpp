/*
 * A small tree is copied with Engine::instantiate and the copy is compared with its source. The
 * Layout sits on the child and the reference to it on the root, so the copy comes out right only
 * if both objects are copied and the reference is then moved to the new Layout.
 */
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// A component without frame hooks (like a UI layout), and one that refers to it.
class Layout final : public Component {
    ENGINE_COMPONENT(Layout)
public:
    // Marks the component as having no frame hooks, the kind that a copy made from a list of
    // behaviours would leave out.
    bool isBehaviour() const override { return false; }
    float width = 0;
    void reflect(Fields& f) override { f("width", width); }
};

class UsesLayout final : public Component {
    ENGINE_COMPONENT(UsesLayout)
public:
    Ref<Layout> layout;
    void reflect(Fields& f) override { f("layout", layout); }
};

TEST(Instantiate, CopiesComponentsWithoutFrameHooksAndPointsReferencesAtTheCopies) {
    Engine engine;
    GameObject& root = engine.activeScene().createObject("Root");
    GameObject& child = engine.activeScene().createObject("Child", &root.transform());
    child.addComponent<Layout>().width = 42;
    root.addComponent<UsesLayout>().layout = Ref<Layout>(child.getComponent<Layout>());

    GameObject& copy = engine.instantiate(root);
    Transform* copiedChild = copy.transform().find("Child");
    ASSERT_NE(copiedChild, nullptr);
    Layout* copiedLayout = copiedChild->gameObject().getComponent<Layout>();
    ASSERT_NE(copiedLayout, nullptr) << "a layout-only component is part of the copy";
    EXPECT_EQ(copiedLayout->width, 42);
    // A Ref copied as it stands would still point at the source child's Layout and tie the two
    // trees together.
    EXPECT_EQ(copy.getComponent<UsesLayout>()->layout.get(), copiedLayout);
    // A new object already has its Transform, so copying the source's components must not add a
    // second one.
    EXPECT_EQ(copy.components().size(), root.components().size()) << "one Transform, not two";
}

} // namespace
} // namespace engine
