#pragma once
// Stretches its sprite to fill the main camera's view: the x scale fits the screen's width,
// the y scale its height (either can be left alone). Fitted shortly after the start, whenever
// enabled, and after every frame's updates when `_update` is set.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class BackgroundAutoScale : public engine::Component {
    ENGINE_COMPONENT(BackgroundAutoScale)
public:
    void reflect(engine::Fields& f) override;
    void start() override;
    void onEnable() override;
    void lateUpdate() override;

    bool noneX = false;   ///< do not stretch horizontally
    bool noneY = false;   ///< do not stretch vertically
    bool _update = false; ///< fit again every frame

    void autoScale();

private:
    engine::Routine fitSoon();
    engine::Vec3 xWidth{1, 1, 1};
    engine::Vec3 yHeight{1, 1, 1};
};
