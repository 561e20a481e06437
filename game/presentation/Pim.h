#pragma once
// The screenshot recorder: while `snap` is on, a screenshot every 0.5 game seconds into
// "<folder>/<frame, 4 digits> shot.png" ("{0}/{1:D04} shot.png").
#include "engine/core/Component.h"

#include <string>

class Pim : public engine::Component {
    ENGINE_COMPONENT(Pim)
public:
    void reflect(engine::Fields& f) override;
    void start() override;
    void update() override;

    std::string folder = "ScreenshotFolder";
    int frameRate = 1; ///< kept for the scene data; nothing reads it
    bool snap = false;

    /// The file of a screenshot taken at `frame`.
    static std::string fileName(const std::string& folder, int64_t frame);

private:
    float timecheck = 0;
};
