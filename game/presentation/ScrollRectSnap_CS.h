#pragma once
// A horizontal strip of buttons that, while not dragged, glides so that the button nearest the
// centre marker sits on it. Distances are measured in canvas units, so the snap is the same
// whatever the screen size. With no buttons the strip stays where it is.
#include "engine/core/Component.h"

#include <vector>

namespace engine {
class Button;
class RectTransform;
} // namespace engine

class ScrollRectSnap_CS : public engine::Component {
    ENGINE_COMPONENT(ScrollRectSnap_CS)
public:
    void reflect(engine::Fields& f) override;
    void start() override;
    void update() override;

    engine::Ref<engine::RectTransform> panel;      ///< the moving rectangle
    std::vector<engine::Ref<engine::Button>> bttn; ///< the buttons on it, left to right
    engine::Ref<engine::RectTransform> center;     ///< the centre marker

    void StartDrag();
    void EndDrag();
    /// Glides the panel's horizontal anchored position towards `position`.
    void LerpToBttn(float position);

    int nearestButton() const { return minButtonNum; }
    int buttonSpacing() const { return bttnDistance; }

private:
    std::vector<float> distance;
    bool dragging = false;
    int bttnDistance = 0;
    int minButtonNum = 0;
};
