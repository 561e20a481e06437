#pragma once
// One on/off option (MUSIC, SOUND or VIBRATION): shows its state with two objects and stores
// every change at once, then lets MusicAndSoundMan apply it.
#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace engine {
class Button;
}

class OptionChil : public engine::Component {
    ENGINE_COMPONENT(OptionChil)
public:
    void reflect(engine::Fields& f) override;
    void start() override;

    std::string key;                               ///< the stored key it edits
    std::vector<engine::Ref<engine::Button>> bttn; ///< buttons that toggle it
    engine::Ref<engine::GameObject> go_On, go_Off;
    bool _status = false;

    void OnClickButton();
    void changeStatus(bool status);
    void UpToPref();
};
