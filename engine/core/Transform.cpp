/*
 * Keeps a 2D pose with a separate z relative to a parent, derives world values from it and
 * maintains the tree of parents and children. World values are not stored but worked out by
 * walking up the parents, so moving a parent needs no update below it, while each query costs time
 * in proportion to depth. The local matrix is cached against m_version, which the local setters
 * raise. setParent() is where the tree meets the engine: it can change scene and active state, and
 * it notifies the components of the subtree.
 */
#include "engine/core/Transform.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

// Copies the local pose but not the links to parent and children, which belong to the original's
// tree.
Transform::Transform(const Transform& o)
    : Component(o), m_localPosition(o.m_localPosition), m_localRotation(o.m_localRotation),
      m_localScale(o.m_localScale) {}

void Transform::reflect(Fields&) {}

void Transform::setLocalPosition(Vec3 p) {
    m_localPosition = p;
    ++m_version;
}
void Transform::setLocalRotation(float d) {
    m_localRotation = d;
    ++m_version;
}
void Transform::setLocalScale(Vec3 s) {
    m_localScale = s;
    ++m_version;
}

// Scales, then rotates, then moves. With 90 degrees and scale (2, 1), a and b are 0 and 2, so the
// local point (1, 0) lands at (0, 2) from the position.
Transform::Affine Transform::localMatrix() const {
    if (m_localKnown && m_localVersion == m_version) return m_local;
    float r = m_localRotation * kDeg2Rad;
    float c = std::cos(r), s = std::sin(r);
    m_local = {c * m_localScale.x, s * m_localScale.x, -s * m_localScale.y, c * m_localScale.y, m_localPosition.x,
               m_localPosition.y};
    m_localVersion = m_version;
    m_localKnown = true;
    return m_local;
}

// Multiplies each parent's matrix on the left, from the nearest up to the root.
Transform::Affine Transform::worldMatrix() const {
    Affine m = localMatrix();
    for (const Transform* p = m_parent; p; p = p->m_parent) {
        Affine q = p->localMatrix();
        m = {q.a * m.a + q.c * m.b,         q.b * m.a + q.d * m.b,        q.a * m.c + q.c * m.d,
             q.b * m.c + q.d * m.d,         q.a * m.tx + q.c * m.ty + q.tx, q.b * m.tx + q.d * m.ty + q.ty};
    }
    return m;
}

Vec3 Transform::position() const {
    if (!m_parent) return m_localPosition;
    Affine m = m_parent->worldMatrix();
    float z = m_localPosition.z;
    // Depth simply adds up along the parents, untouched by their scale or rotation; setPosition()
    // subtracts the same sum.
    for (const Transform* p = m_parent; p; p = p->m_parent) z += p->m_localPosition.z;
    return {m.a * m_localPosition.x + m.c * m_localPosition.y + m.tx,
            m.b * m_localPosition.x + m.d * m_localPosition.y + m.ty, z};
}

void Transform::setPosition(Vec3 p) {
    if (!m_parent) {
        setLocalPosition(p);
        return;
    }
    Vec2 local = m_parent->inverseTransformPoint(p.xy());
    float z = p.z;
    for (const Transform* q = m_parent; q; q = q->m_parent) z -= q->m_localPosition.z;
    setLocalPosition({local.x, local.y, z});
}

float Transform::rotation() const {
    float r = m_localRotation;
    for (const Transform* p = m_parent; p; p = p->m_parent) r += p->m_localRotation;
    return r;
}

// Angles add up along the parents: under a parent at 30 degrees, a world rotation of 90 is stored
// as 60.
void Transform::setRotation(float d) { setLocalRotation(m_parent ? d - m_parent->rotation() : d); }

Vec2 Transform::lossyScale() const {
    Vec2 s{m_localScale.x, m_localScale.y};
    for (const Transform* p = m_parent; p; p = p->m_parent) s = {s.x * p->m_localScale.x, s.y * p->m_localScale.y};
    return s;
}

Vec2 Transform::transformPoint(Vec2 l) const {
    Affine m = worldMatrix();
    return {m.a * l.x + m.c * l.y + m.tx, m.b * l.x + m.d * l.y + m.ty};
}

Vec2 Transform::inverseTransformPoint(Vec2 w) const {
    Affine m = worldMatrix();
    float det = m.a * m.d - m.b * m.c;
    // A zero scale on the way up flattens the matrix, which then has no inverse; the result is the
    // local origin.
    if (std::fabs(det) < 1e-12f) return {};
    float x = w.x - m.tx, y = w.y - m.ty;
    return {(m.d * x - m.c * y) / det, (-m.b * x + m.a * y) / det};
}

// Turns the vector without scaling or moving it, so its length stays.
Vec2 Transform::transformDirection(Vec2 l) const {
    float r = rotation() * kDeg2Rad;
    float c = std::cos(r), s = std::sin(r);
    return {c * l.x - s * l.y, s * l.x + c * l.y};
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return *t;
}

Transform* Transform::getChild(int i) const {
    return i >= 0 && i < childCount() ? m_children[static_cast<size_t>(i)] : nullptr;
}

// Follows names separated by slashes, one level of children for each, taking the first child that
// matches. An empty path gives null, not this transform.
Transform* Transform::find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty() && t) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->m_children)
            if (c->gameObject().name() == part) {
                next = c;
                break;
            }
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t == this ? nullptr : t);
}

// Searches depth first: a child's whole subtree comes before its next sibling.
Transform* Transform::findDeep(std::string_view name) const {
    for (Transform* c : m_children) {
        if (c->gameObject().name() == name) return c;
        if (Transform* d = c->findDeep(name)) return d;
    }
    return nullptr;
}

// Also true for the transform itself, which is how setParent() refuses to make an object its own
// parent.
bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* p = this; p; p = p->m_parent)
        if (p == &other) return true;
    return false;
}

int Transform::siblingIndex() const {
    if (!m_parent) return 0;
    auto it = std::find(m_parent->m_children.begin(), m_parent->m_children.end(), this);
    return static_cast<int>(it - m_parent->m_children.begin());
}

void Transform::setSiblingIndex(int i) {
    if (!m_parent) return;
    auto& v = m_parent->m_children;
    v.erase(std::find(v.begin(), v.end(), this));
    // The index counts after the removal: moving A to 2 in A, B, C leaves B, C, and A goes in at
    // the end.
    i = std::clamp(i, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + i, this);
    ++GameObject::s_listsVersion;
}

// Parents come before their children; a false result skips the subtree below but not the siblings.
void Transform::visit(const std::function<bool(Transform&)>& f) {
    if (!f(*this)) return;
    for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->visit(f);
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    if (parent && parent->isChildOf(*this)) {
        log::warn("Cannot parent '{}' under its own descendant '{}'", gameObject().name(),
                  parent->gameObject().name());
        return;
    }
    // World values depend on the old parents, so they are read before the links change.
    Vec3 wp = position();
    float wr = rotation();
    Vec2 ws = lossyScale();
    if (m_parent) {
        auto& v = m_parent->m_children;
        v.erase(std::find(v.begin(), v.end(), this));
    }
    m_parent = parent;
    if (parent) parent->m_children.push_back(this);
    ++GameObject::s_listsVersion; // what is found by walking up or down may differ now
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        // Dividing by the parent's scale keeps the world scale: 2 under a parent of 4 becomes 0.5.
        // If the parent's scale is near zero, the local scale stays as it is.
        Vec2 ps = parent ? parent->lossyScale() : Vec2{1, 1};
        if (std::fabs(ps.x) > 1e-6f && std::fabs(ps.y) > 1e-6f)
            setLocalScale({ws.x / ps.x, ws.y / ps.y, m_localScale.z});
    }
    ++m_version;
    GameObject& go = gameObject();
    // Moving under an object of another scene moves the subtree into that scene.
    if (parent && parent->gameObject().scene() != go.scene() && go.scene() && parent->gameObject().scene())
        Engine::current().moveToScene(go, *parent->gameObject().scene());
    const bool was = go.activeInHierarchy();
    go.refreshActiveInHierarchy(parent ? parent->gameObject().activeInHierarchy() : true);
    // In a scene that is not live, the active state is brought up to date but no hooks or
    // notifications follow.
    if (!go.scene() || !go.scene()->isLive() || !Engine::exists()) return;
    if (was && !go.activeInHierarchy()) Engine::current().deactivateTree(go);
    else if (!was && go.activeInHierarchy()) Engine::current().activateTree(go);
    // Tell the subtree (colliders re-attach to the nearest body). Pooled effects are re-parented
    // all through a fight, so the list keeps its storage between calls; a handler that re-parents
    // again uses the part past this call's own and gives it back before this call goes on.
    static std::vector<Ref<Component>> told;
    const size_t base = told.size();
    visit([&](Transform& t) {
        for (auto& c : t.gameObject().components()) told.emplace_back(c.get());
        return true;
    });
    const size_t end = told.size();
    // Reads told by index, because a nested call may make it grow and move, and checks each Ref,
    // because an earlier handler may have destroyed the component.
    for (size_t i = base; i < end; ++i)
        if (Component* c = told[i].get(); c && !c->isBeingDestroyed()) c->onTransformParentChanged();
    told.resize(base);
}

} // namespace engine
