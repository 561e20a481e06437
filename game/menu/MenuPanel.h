#pragma once
// Opens and closes a panel of the menu from its buttons (the shop, the coin panel, the daily
// reward): the panel object is shown or hidden, and its entry animation plays when shown.
#include "engine/core/Component.h"

class MenuPanel : public engine::Component {
    ENGINE_COMPONENT(MenuPanel)
public:
    engine::Ref<engine::GameObject> panel;

    void reflect(engine::Fields& f) override;
    void open();
    void close();
};
