#pragma once
// Labels inside a level scene that name the mode and level being played.
#include "engine/core/Component.h"

#include <vector>

namespace engine {
class Text;
}

class AutoSetInfoLevel : public engine::Component {
    ENGINE_COMPONENT(AutoSetInfoLevel)
public:
    std::vector<engine::Ref<engine::Text>> txtMode;  ///< "<mode name> <level>"
    std::vector<engine::Ref<engine::Text>> txtLevel; ///< "Level <level>"

    void reflect(engine::Fields& f) override;
    void start() override;
};
