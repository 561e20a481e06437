/*
 * Turns a level document into flat shapes by building its scene and walking the tree under each
 * root. Tags and components decide what an object contributes: collider boxes go to the wall or
 * hazard list, circles and markers to a third. The shapes are plain values, so the result does not
 * depend on the temporary scene.
 */
#include "game/menu/LevelThumbnail.h"

#include "engine/assets/Documents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/fighter/HealthScript.h"
#include "game/match/VikingSpawnEnemy.h"
#include "game/weapons/StickWeaponScript.h"

#include <cmath>

namespace {

using engine::GameObject;
using engine::PictureShape;
using engine::SpriteShape;
using engine::Vec2;

// Visits the object before its children, depth first, with the same callable throughout.
template <class F> void forEachInTree(const GameObject& go, F&& f) {
    f(go);
    for (const engine::Transform* t : go.transform().children())
        forEachInTree(t->gameObject(), f);
}

/// The object's box colliders as picture boxes.
void addBoxes(const GameObject& go, engine::Color color, std::vector<PictureShape>& out) {
    const Vec2 scale = go.transform().lossyScale();
    for (const engine::BoxCollider2D* box : go.getComponents<engine::BoxCollider2D>()) {
        PictureShape s;
        s.shape = SpriteShape::Box;
        s.center = go.transform().transformPoint(box->offset());
        // A mirrored object has a negative scale, but a size must not be negative: width 3 at
        // scale -2 gives 6.
        s.size = {std::fabs(box->size().x * scale.x), std::fabs(box->size().y * scale.y)};
        s.rotation = go.transform().rotation();
        s.color = color;
        out.push_back(s);
    }
}

PictureShape dot(Vec2 at, float size, SpriteShape shape, engine::Color color) {
    PictureShape s;
    s.shape = shape;
    s.center = at;
    s.size = {size, size};
    s.color = color;
    return s;
}

} // namespace

std::vector<PictureShape> levelThumbnail(const engine::ContentJson& doc, const ThumbnailColors& colors) {
    std::vector<PictureShape> walls, hazards, marks;
    engine::ContentProblems problems;
    engine::Scene scene("thumbnail", -1);
    if (!engine::buildSceneDocument(doc, "thumbnail", scene, problems)) return {};
    for (const GameObject* root : scene.rootObjects())
        forEachInTree(*root, [&](const GameObject& go) {
            if (go.compareTag("platform")) {
                addBoxes(go, colors.wall, walls);
            } else if (go.compareTag("SPIKES")) {
                addBoxes(go, colors.hazard, hazards);
                for (const auto* c : go.getComponents<engine::CircleCollider2D>()) {
                    const Vec2 scale = go.transform().lossyScale();
                    // A picture size is a full width, hence twice the radius: radius 0.5 at scale
                    // 2 gives 2. Only the x scale counts, so the mark stays round.
                    marks.push_back(dot(go.transform().transformPoint(c->offset()),
                                        2 * c->radius() * std::fabs(scale.x), SpriteShape::Circle, colors.hazard));
                }
            }
            const Vec2 at = go.transform().position().xy();
            // Both the component and the tag are required, so a tagged object without HealthScript
            // leaves no fighter mark.
            if (go.getComponent<HealthScript>() && (go.compareTag("Player") || go.compareTag("Enemy")))
                marks.push_back(dot(at, 3.6f, SpriteShape::Circle, go.compareTag("Player") ? colors.player : colors.enemy));
            // Only a weapon at the root of the scene is marked; one attached to a parent is left
            // out.
            if (go.getComponent<StickWeaponScript>() && !go.transform().parent())
                marks.push_back(dot(at, 2.0f, SpriteShape::RoundedBox, colors.weapon));
            // Marks go at the spawn points, not at the spawner itself, and empty references are
            // skipped.
            if (const auto* waves = go.getComponent<VikingSpawnEnemy>())
                for (const auto& point : waves->posSpawn)
                    if (const engine::Transform* t = point.get())
                        marks.push_back(dot(t->position().xy(), 2.4f, SpriteShape::Circle, colors.spawn));
        });
    // Walls first, then hazards, then what stands in the arena on top.
    std::vector<PictureShape> out = std::move(walls);
    out.insert(out.end(), hazards.begin(), hazards.end());
    out.insert(out.end(), marks.begin(), marks.end());
    return out;
}
