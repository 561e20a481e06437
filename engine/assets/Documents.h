#pragma once
// Prefab and scene documents: JSON object trees turned into scene objects.
//
// An object:   {"name": "HeadPlayer", "tag": "HEAD", "layer": "Player1", "active": true,
//               "position": [0, 1.2], "rotation": 0, "scale": [1, 1],
//               "components": {"Rigidbody2D": {"mass": 1}, "BoxCollider2D": [{...}, {...}]},
//               "children": [ ...objects or prefab instances... ]}
// An instance: {"prefab": "fighters/enemy_basic", "name": "Enemy (2)", "position": [6, -4],
//               "set": {"HealthScript.health": 12, "HeadPlayer:SwapColorOnHit.nameTag": "HEAD"},
//               "components": {...extra...}, "children": [...extra...]}
// A prefab document is one object (or instance); a scene document is {"objects": [...]}.
//
// Field values by kind: bool, int, float, string; vectors [x, y] / [x, y, z]; colours "#rrggbb" or
// "#rrggbbaa"; enums by name; arrays; structs as objects; references "@Path/To/Child" (from the
// root of the document's top-level object; "@" is that root) or "@/Root/Child" (from the scene
// root; scenes only), null for none; assets by name; events as arrays of
// {"target": "@...", "call": "Type.handler", "arg": 2}.
#include "engine/assets/ContentProblems.h"

#include <nlohmann/json.hpp>

#include <string>

namespace engine {

class GameObject;
class Scene;

/// Builds a prefab document's object tree into `scene` (a fresh scene, normally not live).
/// Returns the root, or nullptr when there was any problem (every problem is in `problems`).
/// Prefab instances inside need a current Engine.
GameObject* buildPrefabDocument(const nlohmann::ordered_json& doc, const std::string& label, Scene& scene,
                                ContentProblems& problems);
/// The same for a document parsed as plain nlohmann::json (its keys come sorted, not as written).
GameObject* buildPrefabDocument(const nlohmann::json& doc, const std::string& label, Scene& scene,
                                ContentProblems& problems);

/// Builds a scene document's objects into `scene` (fresh, not live yet). Returns false when there
/// was any problem; the scene should then be dropped. Needs a current Engine for prefab instances.
bool buildSceneDocument(const nlohmann::ordered_json& doc, const std::string& label, Scene& scene,
                        ContentProblems& problems);
bool buildSceneDocument(const nlohmann::json& doc, const std::string& label, Scene& scene,
                        ContentProblems& problems);

} // namespace engine
