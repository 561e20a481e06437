#pragma once
// What the hit-text and coin-text pools share: making the copies and showing a text.
#include "engine/assets/Prefab.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace FloatingTextPool {

/// Makes `count` inactive copies of `pref` under `owner`'s object, named after the template
/// with their index.
void fill(engine::Component& owner, const engine::Prefab& pref, int count,
          std::vector<engine::Ref<engine::GameObject>>& out);
/// Shows `txt` on the first free copy, `spacing` units lower per copy before it.
void show(const std::vector<engine::Ref<engine::GameObject>>& gos, int maxNum, float spacing,
          engine::Vec3 pos, const std::string& txt);

} // namespace FloatingTextPool
