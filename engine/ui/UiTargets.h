#pragma once
// Where tweens and animations write alpha and position (engine-internal helpers).
#include "engine/core/GameObject.h"

namespace engine {

/// Sets the alpha of the object's CanvasGroup, or else of its Graphic.
void setUiAlpha(GameObject& go, float a);
/// The alpha setUiAlpha would change (1 when there is nothing to fade).
float uiAlpha(const GameObject& go);
/// The object's anchoredPosition, or its local position when it has no RectTransform.
Vec2 uiPosition(const GameObject& go);
void setUiPosition(GameObject& go, Vec2 p);

} // namespace engine
