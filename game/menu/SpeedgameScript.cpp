/*
 * Connects the speed slider, its label and the stored setting. On start the stored speed is
 * limited to the slider's range and shown; on a change the value is rounded, shown and saved at
 * once.
 */
#include "game/menu/SpeedgameScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menu/StoredOptions.h"

#include <cmath>
#include <cstdio>

ENGINE_REGISTER_COMPONENT(SpeedgameScript)

void SpeedgameScript::reflect(engine::Fields& f) {
    f("slider", slider);
    f("txtInfo", txtInfo);
    f.handler("onChangeValue", &SpeedgameScript::onChangeValue);
}

float SpeedgameScript::roundSpeed(float v) {
    // The slider hands over floats such as 1.25f (exactly 1.25) or 1.35f (1.35000002): decide the
    // tie on the decimal the player sees, so 1.25 and 1.35 are both halves, and halves go to the
    // even digit.
    const double tenths = static_cast<double>(v) * 10.0;
    const double lower = std::floor(tenths);
    // For 1.25, tenths is 12.5 and lower is 12, which is even, giving 1.2. For 1.35f, tenths is
    // about 13.5000002 and lower is 13, which is odd, giving 1.4. The tolerance below absorbs that
    // float error.
    const double frac = tenths - lower;
    double r;
    if (std::fabs(frac - 0.5) < 1e-4)
        r = std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
    else
        r = std::round(tenths);
    return static_cast<float>(r / 10.0);
}

std::string SpeedgameScript::speedText(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
    std::string s = buf;
    // Drops a zero decimal, so "10.0" becomes "10" while "1.2" stays.
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    return s;
}

void SpeedgameScript::start() {
    engine::Slider* s = slider.get();
    // Without a slider the stored speed is limited to 0 to 10 instead.
    const float lo = s ? s->minValue : 0.f, hi = s ? s->maxValue : 10.f;
    const float stored = StoredOptions::clampedFloat("GAMESPEED", lo, hi, 1.f);
    if (s) s->setValue(stored);
    if (txtInfo) txtInfo->text = speedText(stored);
}

void SpeedgameScript::onChangeValue() {
    engine::Slider* s = slider.get();
    if (!s) return;
    // The label and the store get the same rounded value, while the slider keeps its own.
    const float v = roundSpeed(s->value());
    if (txtInfo) txtInfo->text = speedText(v);
    engine::SettingsStore& st = engine::SettingsStore::instance();
    st.setFloat("GAMESPEED", v);
    st.save();
}
