#pragma once
// The level list of one mode: a button per level (the rest hidden) and the mode's name.
#include "engine/core/Component.h"
#include "game/state/MODEINFO.h"

#include <string>
#include <vector>

namespace engine {
class Text;
}
class ButtonLevel;

class LevelManager : public engine::Component {
    ENGINE_COMPONENT(LevelManager)
public:
    static inline engine::Ref<LevelManager> Instance;

    std::string key;                                 ///< the mode shown
    std::vector<engine::Ref<ButtonLevel>> btnLevels; ///< level buttons, level 1 first
    engine::Ref<engine::Text> Title;

    void reflect(engine::Fields& f) override;
    void awake() override;
    /// Fills the list with the levels of `entry`.
    void _setInfo(const MODEINFO& entry);

    int levelCount() const { return maxLevel; }
    const std::string& displayName() const { return nameUI; }

private:
    std::string nameUI;
    int maxLevel = 0;
};
