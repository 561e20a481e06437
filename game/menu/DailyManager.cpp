#include "game/menu/DailyManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/menu/ButtonGetCoin.h"
#include "game/menu/StartManager.h"
#include "game/menu/WatchVideoGetCoin.h"
#include "game/services/AdsManager.h"
#include "game/state/CoinManager.h"

#include <tuple>

ENGINE_REGISTER_COMPONENT(DailyManager)

using engine::SettingsStore;

void DailyManager::reflect(engine::Fields& f) {
    f("winDaily", winDaily);
    f("nameDay", nameDay);
    f("btnGetCoin", btnGetCoin);
    f("Coins", Coins);
    f("booterItem", booterItem);
    f("tapToGoOn", tapToGoOn);
    f("txtCollect", txtCollect);
    f("collectedHint", collectedHint);
    f.handler("clickBackDaily", &DailyManager::clickBackDaily);
    f.handler("clickCloseDaily", &DailyManager::clickCloseDaily);
    f.handler("rateApp", &DailyManager::rateApp);
}

void DailyManager::awake() {
    for (size_t i = 0; i < Coins.size() && i < btnGetCoin.size() && i < nameDay.size(); ++i)
        if (ButtonGetCoin* b = btnGetCoin[i].get()) b->_Start(nameDay[i], Coins[i]);
}

DailyManager::Calendar DailyManager::nextLaunch(Calendar s, int d, int m, int y) {
    const bool storedValid = s.day >= 1 && s.day <= 31 && s.month >= 1 && s.month <= 12 && s.year >= 0;
    if (!storedValid) {
        engine::log::info(
            "Stored daily-reward date {}/{} is not a date; today counts as the day already reached", s.day,
            s.month);
        s.day = d;
        s.month = m;
        s.year = y;
    }
    if (s.count < 0 || s.count > 6) {
        engine::log::info("Stored daily-reward day {} is outside 1..6; the cycle starts again at 1", s.count);
        s.count = 0;
    }
    // A launch counts as a new day only when today comes after the stored date; a clock set
    // back (today before it) pays nothing and keeps the stored date, so setting the clock
    // forward again to that date is not a second new day.
    bool newDay = false;
    bool earlier = false;
    if (s.year > 0) {
        const auto today = std::tie(y, m, d);
        const auto last = std::tie(s.year, s.month, s.day);
        newDay = today > last;
        earlier = today < last;
    } else {
        // No year stored: another month is a new day (the year may have turned), an earlier
        // day of the same month is a clock set back.
        newDay = d > s.day || m != s.month;
        earlier = m == s.month && d < s.day;
    }
    if (newDay) s.count = s.count > 5 ? 1 : s.count + 1;
    if (!earlier) {
        s.day = d;
        s.month = m;
    }
    // The year is stored in every case from here on, so the next launch compares full dates.
    if (!earlier || s.year == 0) s.year = y;
    if (s.count == 0) s.count = 1;
    return s;
}

void DailyManager::start() {
    Instance = engine::Ref<DailyManager>(this);
    SettingsStore& s = SettingsStore::instance();
    DayLate = s.getInt("DAYLATE", 0);
    dayCount = s.getInt("DAYCOUNT", 0);
    monthLate = s.getInt("MONTHLATE", 0);
    yearLate = s.getInt("YEARLATE", 0);
    const engine::LocalDate today = engine::Device::localDate();
    currentDay = today.day;
    currentMonth = today.month;
    currentYear = today.year;
    const bool first = StartManager::Instance && StartManager::Instance->firstTimePlayGame;
    Calendar c{DayLate, monthLate, yearLate, dayCount};
    if (first)
        c = Calendar{currentDay, currentMonth, currentYear, 1};
    else
        c = nextLaunch(c, currentDay, currentMonth, currentYear);
    DayLate = c.day;
    monthLate = c.month;
    yearLate = c.year;
    dayCount = c.count;
    s.setInt("DAYLATE", DayLate);
    s.setInt("DAYCOUNT", dayCount);
    s.setInt("MONTHLATE", monthLate);
    s.setInt("YEARLATE", yearLate);
    s.save();
    if (engine::GameObject* g = tapToGoOn.get()) g->setActive(false);
    setStateButton();
    const bool show = checkGetAll();
    if (engine::GameObject* w = winDaily.get()) w->setActive(show);
    if (show && !first) AdsManager::showBannerAd();
    showTextCoinEffect();
}

void DailyManager::setStateButton() {
    // dayCount starts at 1 and i at 0, so on day 3 the button at index 2 is the one left
    // uncovered.
    for (size_t i = 0; i < btnGetCoin.size(); ++i)
        if (ButtonGetCoin* b = btnGetCoin[i].get()) b->_blockButton(static_cast<int>(i) != dayCount - 1);
}

bool DailyManager::checkGetAll() {
    // Stays false when there is no button for today, and the panel is then not shown.
    bool todayOpen = false;
    for (size_t i = 0; i < btnGetCoin.size(); ++i)
        if (ButtonGetCoin* b = btnGetCoin[i].get()) {
            const bool got = b->check__();
            if (static_cast<int>(i) == dayCount - 1) todayOpen = !got;
        }
    return todayOpen;
}

void DailyManager::resetAlldayly(const std::string& key) {
    SettingsStore& s = SettingsStore::instance();
    // The day just collected keeps its flag, so another launch on the same date does not offer it
    // again.
    for (auto& r : btnGetCoin)
        if (ButtonGetCoin* b = r.get(); b && b->day != key) s.setInt(b->day, 0);
    s.save();
}

void DailyManager::showTextCoinEffect() {
    if (engine::Text* t = booterItem.get()) t->text = std::to_string(CoinManager::coin);
}

void DailyManager::collectedToday() {
    collectedNow = true;
    if (engine::GameObject* g = tapToGoOn.get()) g->setActive(true);
    if (engine::Text* t = txtCollect.get(); t && !collectedHint.empty()) t->text = collectedHint;
}

void DailyManager::clickBackDaily() {
    if (WatchVideoGetCoin::Instance) WatchVideoGetCoin::Instance->choxemvideo();
    if (engine::GameObject* w = winDaily.get()) w->setActive(false);
    AdsManager::hideBannerAd();
}

void DailyManager::clickCloseDaily() {
    if (collectedNow) {
        clickBackDaily();
        return;
    }
    // Closed without collecting: the panel and the banner it asked for go; the gift stays as it is.
    if (engine::GameObject* w = winDaily.get()) w->setActive(false);
    AdsManager::hideBannerAd();
}

void DailyManager::rateApp() {
    engine::Device::openURL(StartManager::linkSharegame);
}
