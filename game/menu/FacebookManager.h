#pragma once
// The social panel: its reset sets both social keys; sharing and inviting pay nothing.
#include "engine/core/Component.h"

class FacebookManager : public engine::Component {
    ENGINE_COMPONENT(FacebookManager)
public:
    static inline engine::Ref<FacebookManager> Instance;

    void reflect(engine::Fields& f) override;
    void awake() override { Instance = engine::Ref<FacebookManager>(this); }
    void resetInvite_Share(bool state);
    void activeFaceWindow(bool) {}
    void AddCoinOnShare() {}
    void AddCoinOnInvite() {}
};
