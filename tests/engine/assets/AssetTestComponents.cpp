/*
 * Supplies the names and numbers of the Mood values, builds fixture paths from the
 * RAGFIGHT_TEST_DIR macro and registers both test components by type.
 */
#include "AssetTestComponents.h"

#include "engine/core/ComponentRegistry.h"

template <> const engine::EnumInfo& engine::enumInfo<assettest::Mood>() {
    static const EnumInfo info{{{"Calm", 0}, {"Angry", 1}}};
    return info;
}

namespace assettest {
std::string fixtureDir(const char* name) {
    return std::string(RAGFIGHT_TEST_DIR) + "/engine/assets/fixtures/" + name;
}
} // namespace assettest

using assettest::EveryKind;
using assettest::TestTarget;
ENGINE_REGISTER_COMPONENT(TestTarget)
ENGINE_REGISTER_COMPONENT(EveryKind)
