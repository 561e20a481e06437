/*
 * Clamps a requested run-time count and warns when the clamp changed it.
 */
#include "engine/core/CountLimit.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

int limitCount(const Component& who, std::string_view field, long long asked, int max) {
    // A negative max counts as 0, since clamp needs its low bound to be no higher than its high
    // one.
    const int kept = static_cast<int>(std::clamp<long long>(asked, 0, std::max(max, 0)));
    if (kept != asked)
        log::warn("{} on '{}': {} {} is out of range 0..{}: using {}", who.typeName(),
                  who.hasGameObject() ? who.gameObject().name() : std::string("(no object)"), field, asked, max,
                  kept);
    return kept;
}

} // namespace engine
