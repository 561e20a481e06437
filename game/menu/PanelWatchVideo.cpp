/*
 * Runs a timed roll of random digits and hands the final amount to WatchVideoGetCoin. StartAnim
 * resets the state and raises the blocker, update paces the steps, and showTextNumber ends the
 * roll, pays and lifts the blocker.
 */
#include "game/menu/PanelWatchVideo.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menu/WatchVideoGetCoin.h"

#include <charconv>

ENGINE_REGISTER_COMPONENT(PanelWatchVideo)

void PanelWatchVideo::reflect(engine::Fields& f) {
    f("txtNumber", txtNumber);
    f("durationFrame", durationFrame);
    f("imgBlockOnRandomCoin", imgBlockOnRandomCoin);
    f("wvds", wvds);
}

void PanelWatchVideo::onEnable() {
    if (engine::Image* b = imgBlockOnRandomCoin.get()) b->setEnabled(false);
}

void PanelWatchVideo::start() {
    Instance = engine::Ref<PanelWatchVideo>(this);
}

void PanelWatchVideo::StartAnim() {
    count = 0;
    play = true;
    // Digits left from an earlier roll would otherwise stand in front of the new ones and change
    // the amount.
    s.clear();
    timer = 0;
    if (engine::Image* b = imgBlockOnRandomCoin.get()) b->setEnabled(true);
}

void PanelWatchVideo::update() {
    if (!play) return;
    // Unscaled time keeps the roll moving even when the game's time scale is 0.
    timer += engine::Time::unscaledDeltaTime;
    if (timer >= durationFrame) {
        _PlayRanDom();
        timer = 0;
    }
}

void PanelWatchVideo::_PlayRanDom() {
    const int r = engine::Random::rangeInclusive(1, 9);
    std::array<int, 3> d{};
    // Eight draws in nine give a hundreds digit of 0 to 2, the ninth 6 to 9. The other digits are
    // never 0, so amounts run from 11 to 299 or from 611 to 999.
    d[0] = r <= 8 ? engine::Random::rangeInclusive(0, 2) : engine::Random::rangeInclusive(6, 9);
    d[1] = engine::Random::rangeInclusive(1, 9);
    d[2] = engine::Random::rangeInclusive(1, 9);
    stepWith(d);
}

void PanelWatchVideo::stepWith(std::array<int, 3> digits) {
    ++count;
    number = digits;
    showTextNumber();
}

int PanelWatchVideo::amountOf(const std::string& digits) {
    int v = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), v);
    return v;
}

void PanelWatchVideo::showTextNumber() {
    // Step 21 clears play, so that same step also pays.
    if (count > 20) play = false;
    for (size_t i = 0; i < txtNumber.size() && i < number.size(); ++i)
        if (engine::Text* t = txtNumber[i].get()) t->text = std::to_string(number[i]);
    if (!play) {
        for (int d : number)
            s += std::to_string(d);
        const int amount = amountOf(s);
        if (WatchVideoGetCoin* w = wvds.get()) w->randomCoin(amount);
        if (engine::Image* b = imgBlockOnRandomCoin.get()) b->setEnabled(false);
    }
}
