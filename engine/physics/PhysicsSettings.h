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
    /// Trigger partners by tag (bit j of [i]: a trigger collider carrying tag i makes contacts
    /// with colliders carrying tag j); bit i of restrictedTags marks tag i as having such a list,
    /// and involvedTags has the bits of every tag named in one (as a trigger's tag or a partner).
    /// Tags are numbered by their place in `tags`; only the first 32 can take part.
    uint32_t triggerPartners[32] = {};
    uint32_t restrictedTags = 0;
    uint32_t involvedTags = 0;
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
    /// The bit of a tag in the trigger-partner masks (0 for an undefined tag or one past the 32nd).
    uint32_t tagBit(const std::string& tag) const;
    /// Whether a trigger carrying the tags `triggerTags` (bits) makes contacts with a collider
    /// carrying `otherTags`: always, unless one of its tags has a partner list, and then only
    /// when the other carries a tag of one of those lists.
    bool triggerPairs(uint32_t triggerTags, uint32_t otherTags) const {
        uint32_t restricted = triggerTags & restrictedTags;
        if (!restricted) return true;
        uint32_t partners = 0;
        for (; restricted; restricted &= restricted - 1)
            partners |= triggerPartners[__builtin_ctz(restricted)];
        return (partners & otherTags) != 0;
    }
    /// Moves whenever the settings are replaced (cached tag bits are worked out again).
    static inline uint64_t generation = 1;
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
