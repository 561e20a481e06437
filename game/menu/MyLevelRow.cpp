/*
 * Exposes the row's widget references to the engine by name and registers the component; the
 * widgets are filled by MyLevelsPanel::showPage().
 */
#include "game/menu/MyLevelRow.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/ShapePicture.h"
#include "engine/ui/Text.h"

void MyLevelRow::reflect(engine::Fields& f) {
    f("button", button);
    f("thumbnail", thumbnail);
    f("txtName", txtName);
    f("txtStars", txtStars);
    f("txtEdited", txtEdited);
    f("highlight", highlight);
}

ENGINE_REGISTER_COMPONENT(MyLevelRow)
