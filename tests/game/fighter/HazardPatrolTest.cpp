// The sliding hazard: along its track and back, at its speed in game seconds.
#include "game/fighter/HazardPatrol.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

// Steps whole frames and compares the saw's position with its expected place at five moments,
// counted from the end of the first frame.
TEST(HazardPatrol, SlidesToTheTracksEndAndBack) {
    engine::Engine eng;
    engine::GameObject& saw = eng.activeScene().createObject("Saw");
    saw.transform().setPosition({2, 1, 0});
    auto& patrol = saw.addComponent<HazardPatrol>();
    patrol.travel = {6, 0};
    patrol.speed = 3;
    eng.frame();
    const double t0 = engine::Time::time;
    // Six units at speed 3 take two seconds each way: x goes from 2 to 8 and back, and the fifth
    // second begins another lap.
    struct Step {
        double at;
        float x;
    } steps[] = {{1.0, 5.f}, {2.0, 8.f}, {3.0, 5.f}, {4.0, 2.f}, {5.0, 5.f}};
    for (const Step& s : steps) {
        while (engine::Time::time - t0 < s.at - 1e-6)
            eng.frame();
        EXPECT_NEAR(saw.transform().position().x, s.x, 0.06f) << "at " << s.at << " s";
        EXPECT_FLOAT_EQ(saw.transform().position().y, 1.f);
    }
}
