/*
 * Loads a stored switch into _status on start, mirrors it in two opposite objects, and flips it on
 * a click. A click updates the display first, then the store, then the audio.
 */
#include "game/menu/OptionChil.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "game/menu/MusicAndSoundMan.h"
#include "game/menu/StoredOptions.h"

ENGINE_REGISTER_COMPONENT(OptionChil)

void OptionChil::reflect(engine::Fields& f) {
    f("key", key);
    f("bttn", bttn);
    f("go_On", go_On);
    f("go_Off", go_Off);
    f.handler("OnClickButton", &OptionChil::OnClickButton);
    f.handler("UpToPref", &OptionChil::UpToPref);
}

void OptionChil::start() {
    // Only a result of exactly 1 counts as on.
    _status = StoredOptions::toggle(key) == 1;
    changeStatus(_status);
    for (const auto& b : bttn)
        if (engine::Button* button = b.get()) button->onClick.addListener([this] { OnClickButton(); });
}

void OptionChil::OnClickButton() {
    _status = !_status;
    changeStatus(_status);
    UpToPref();
}

void OptionChil::changeStatus(bool status) {
    if (go_On) go_On->setActive(status);
    if (go_Off) go_Off->setActive(!status);
}

void OptionChil::UpToPref() {
    engine::SettingsStore& s = engine::SettingsStore::instance();
    s.setInt(key, _status ? 1 : 0);
    // The new value must be stored before changeInfo runs, because that call reads the switches
    // back from the store.
    s.save();
    if (MusicAndSoundMan::Instance) MusicAndSoundMan::Instance->changeInfo();
}
