#pragma once
// The gift's roll: three digits change every `durationFrame` real seconds for 21 steps; the
// last three digits, read as a number, are paid.
#include "engine/core/Component.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class Image;
class Text;
} // namespace engine
class WatchVideoGetCoin;

class PanelWatchVideo : public engine::Component {
    ENGINE_COMPONENT(PanelWatchVideo)
public:
    static inline engine::Ref<PanelWatchVideo> Instance;

    std::vector<engine::Ref<engine::Text>> txtNumber; ///< hundreds first
    std::array<int, 3> number{};
    float durationFrame = 0.05f;
    engine::Ref<engine::Image> imgBlockOnRandomCoin; ///< input blocker while rolling
    engine::Ref<WatchVideoGetCoin> wvds;

    void reflect(engine::Fields& f) override;
    void onEnable() override;
    void start() override;
    void update() override;

    void StartAnim();
    void _PlayRanDom();
    /// One roll step showing `digits` (the step _PlayRanDom takes with its random digits).
    void stepWith(std::array<int, 3> digits);
    void showTextNumber();

    bool rolling() const { return play; }
    int steps() const { return count; }
    /// The amount paid for the last three digits, hundreds first ("0", "4", "7" pays 47).
    static int amountOf(const std::string& digits);

private:
    float timer = 0;
    bool play = false;
    int count = 0;
    std::string s;
};
