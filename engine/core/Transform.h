#pragma once
// Position, rotation (degrees about z) and scale of a GameObject, relative to its parent.
// World values are composed from the parent chain on request.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <functional>
#include <string_view>
#include <vector>

namespace engine {

class Transform final : public Component {
    ENGINE_COMPONENT(Transform)
public:
    Transform() = default;
    Transform(const Transform& o);
    bool isBehaviour() const override { return false; }
    void reflect(Fields& f) override;

    Vec3 localPosition() const { return m_localPosition; }
    void setLocalPosition(Vec3 p);
    float localRotation() const { return m_localRotation; }
    void setLocalRotation(float degrees);
    Vec3 localScale() const { return m_localScale; }
    void setLocalScale(Vec3 s);

    /// World position (x, y in world units; z is the parent's z plus the local z).
    Vec3 position() const;
    void setPosition(Vec3 p);
    /// World rotation about z in degrees.
    float rotation() const;
    void setRotation(float degrees);
    /// Product of the scales up the chain (x and y).
    Vec2 lossyScale() const;

    /// A point in this transform's local space to world space, and back.
    Vec2 transformPoint(Vec2 local) const;
    Vec2 inverseTransformPoint(Vec2 world) const;
    /// A direction (rotation only) to world space.
    Vec2 transformDirection(Vec2 local) const;
    /// Local up (+y) and right (+x) axes in world space.
    Vec2 up() const { return transformDirection({0, 1}); }
    Vec2 right() const { return transformDirection({1, 0}); }

    Transform* parent() const { return m_parent; }
    /// Re-parents; with worldPositionStays the world pose is kept, otherwise the local one.
    /// nullptr makes it a root of its scene.
    void setParent(Transform* parent, bool worldPositionStays = true);
    /// Makes this a root object (keeps the world pose).
    void detach() { setParent(nullptr, true); }
    Transform& root();
    const std::vector<Transform*>& children() const { return m_children; }
    int childCount() const { return static_cast<int>(m_children.size()); }
    Transform* getChild(int i) const;
    /// A child by name; "a/b" walks down a path. nullptr when absent.
    Transform* find(std::string_view path) const;
    /// Depth-first search of the whole subtree (self excluded) by name.
    Transform* findDeep(std::string_view name) const;
    bool isChildOf(const Transform& other) const;
    int siblingIndex() const;
    void setSiblingIndex(int i);

    /// Calls f on this and every descendant, depth first; f returns false to skip a subtree.
    void visit(const std::function<bool(Transform&)>& f);

    /// Bumped whenever this transform's local values change (physics uses it to see teleports).
    uint32_t version() const { return m_version; }

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    struct Affine {
        float a, b, c, d, tx, ty; // x' = a x + c y + tx ; y' = b x + d y + ty
    };
    Affine localMatrix() const;
    Affine worldMatrix() const;

    Vec3 m_localPosition{};
    float m_localRotation = 0;
    Vec3 m_localScale{1, 1, 1};
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    uint32_t m_version = 0;
    // The local matrix as last worked out (its sine and cosine are the costly part), and the
    // version it was worked out for: world positions read it once per ancestor.
    mutable Affine m_local{};
    mutable uint32_t m_localVersion = 0;
    mutable bool m_localKnown = false;
};

} // namespace engine
