#pragma once
// Resource templates by path: Resources::load("Fixleg/BoxCollider") is the template stored in
// content/resources/Fixleg/BoxCollider.json. Copy it with instantiate; never change the template.
#include <string_view>

namespace engine {

class GameObject;

struct Resources {
    /// The template root, loaded on first use; nullptr (after logging why) when it is missing or broken.
    static GameObject* load(std::string_view path);
};

} // namespace engine
