/*
 * Looks up a resource template in the shared library and turns a failure into a log line and a
 * null pointer.
 */
#include "engine/assets/Resources.h"

#include "engine/assets/PrefabLibrary.h"
#include "engine/core/Log.h"

namespace engine {

GameObject* Resources::load(std::string_view path) {
    auto res = PrefabLibrary::instance().get(PrefabLibrary::Kind::Resource, path);
    if (!res.root) log::error("Resources.load(\"{}\"): {}", path, res.error);
    return res.root;
}

} // namespace engine
