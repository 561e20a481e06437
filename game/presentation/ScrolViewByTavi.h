#pragma once
// A vertical list that springs back to its rest position (distance[0]) after small drags and is
// held inside minY..maxY after large ones.
#include "engine/core/Component.h"

#include <vector>

namespace engine {
class RectTransform;
}

class ScrolViewByTavi : public engine::Component {
    ENGINE_COMPONENT(ScrolViewByTavi)
public:
    void reflect(engine::Fields& f) override;
    void start() override;
    void update() override;

    engine::Ref<engine::RectTransform> rectContainer; ///< the moving rectangle
    float maxY = 0;
    float minY = 0;
    std::vector<float> distance{0}; ///< entry 0 is the rest position

    void StartDrag();
    void UnDrag();
    void LerpToBttn(float position);

private:
    bool dragging = false;
};
