#pragma once
// One row of MY LEVELS: the level's picture, name, best stars and when it was last edited; a tap
// on the row selects it (MyLevelsPanel listens to the row's button).
#include "engine/core/Component.h"

namespace engine {
class Button;
class Image;
class ShapePicture;
class Text;
} // namespace engine

class MyLevelRow : public engine::Component {
    ENGINE_COMPONENT(MyLevelRow)
public:
    engine::Ref<engine::Button> button;
    engine::Ref<engine::ShapePicture> thumbnail;
    engine::Ref<engine::Text> txtName;
    engine::Ref<engine::Text> txtStars;
    engine::Ref<engine::Text> txtEdited;
    /// Shown while the row is the selected one.
    engine::Ref<engine::GameObject> highlight;

    void reflect(engine::Fields& f) override;
};
