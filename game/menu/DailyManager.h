#pragma once
// The six-day daily reward: on each new launch day the next day button of the cycle pays its
// coins; collecting it unlocks the gift. The stored date is day, month and year, so a new year
// is a new day like any other; a clock set back to an earlier date pays nothing and leaves the
// stored date as it was.
#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace engine {
class Text;
}
class ButtonGetCoin;

class DailyManager : public engine::Component {
    ENGINE_COMPONENT(DailyManager)
public:
    static inline engine::Ref<DailyManager> Instance;

    engine::Ref<engine::GameObject> winDaily;
    std::vector<std::string> nameDay; ///< each day button's label and stored key
    std::vector<engine::Ref<ButtonGetCoin>> btnGetCoin;
    std::vector<int> Coins;
    engine::Ref<engine::Text> booterItem; ///< the panel's coin balance
    /// Shown over the whole panel once today's coins are collected: the next tap anywhere goes
    /// on at once instead of waiting out the panel's closing delay.
    engine::Ref<engine::GameObject> tapToGoOn;
    engine::Ref<engine::Text> txtCollect; ///< the line under the cards ("tap today's card …")
    std::string collectedHint;            ///< what that line says once collected

    void reflect(engine::Fields& f) override;
    void awake() override;
    void start() override;

    void resetAlldayly(const std::string& key);
    void showTextCoinEffect();
    void clickBackDaily();
    /// The panel's X: closes it (and its banner) without collecting; after a collect it goes on
    /// as the closing delay would.
    void clickCloseDaily();
    /// Today's coins were just collected: the hint says so and the next tap closes the panel.
    void collectedToday();
    void setStateButton();
    /// True when today's button has not been collected yet.
    bool checkGetAll();
    void rateApp();

    int cycleDay() const { return dayCount; }

    /// The new-day rule on stored and current dates; the result is what gets stored. A stored
    /// year of 0 means one was never stored (older saves): then the month decides. A launch
    /// before the stored date keeps the stored date and the cycle day.
    struct Calendar {
        int day = 0, month = 0, year = 0, count = 0;
    };
    static Calendar nextLaunch(Calendar stored, int currentDay, int currentMonth, int currentYear);

private:
    int dayCount = 0;
    int DayLate = 0;
    int monthLate = 0;
    int yearLate = 0;
    int currentDay = 0;
    int currentMonth = 0;
    int currentYear = 0;
    bool collectedNow = false; ///< today's button was collected during this visit
};
