#pragma once
// Engine-internal view of the project physics settings (the layer matrix is read by the contact
// filter on every new pair, so it is kept as plain bit masks).
#include "engine/core/Math.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

class PhysicsWorld;

struct PhysicsSettings {
    std::string layerNames[32];
    uint32_t collisionMask[32]; ///< bit j of [i]: layers i and j collide
    std::vector<std::string> tags;
    Vec2 gravity{0.f, -9.81f};
    int velocityIterations = 8;
    int positionIterations = 3;

    /// Counted layer-pair switches (Physics2D::holdLayerIgnore): how many holders keep the pair
    /// (low layer, high layer) off, and whether it was off before the first of them.
    struct LayerHold {
        int count = 0;
        bool ignoredBefore = false;
    };
    std::map<std::pair<int, int>, LayerHold> layerHolds;

    PhysicsSettings();
    static PhysicsSettings& current();
    bool collides(int a, int b) const { return (collisionMask[a & 31] >> (b & 31)) & 1u; }
};

/// Worlds alive now (settings changes reach every one of them).
std::vector<PhysicsWorld*>& liveWorlds();

/// Colliders pairs set to ignore each other, keyed by the two objects' instance ids.
struct IgnoredPairs {
    std::unordered_set<uint64_t> pairs;
    static uint64_t key(int a, int b) {
        if (a > b) std::swap(a, b);
        return (uint64_t(uint32_t(a)) << 32) | uint32_t(b);
    }
    static IgnoredPairs& current();
};

} // namespace engine
