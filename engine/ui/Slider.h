#pragma once
// A value between minValue and maxValue set by dragging along the slider. Pressing jumps the
// value to the pointer; dragging follows it. Every change through setValue (and so every
// drag step that changes the value) invokes onValueChanged; read the new value from value().
// fillRect (anchored from the start edge) and handleRect (anchored at the value) follow the
// value; the track is handleRect's parent, else fillRect's parent, else the slider itself.
#include "engine/core/Event.h"
#include "engine/ui/RuntimeState.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
template <> const EnumInfo& enumInfo<SliderDirection>();

class Slider : public Selectable {
    ENGINE_COMPONENT(Slider)
public:
    void reflect(Fields& f) override;

    float minValue = 0.f;
    float maxValue = 1.f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Event onValueChanged;

    float value() const { return m_value; }
    /// Clamps to the range (and rounds with wholeNumbers); invokes onValueChanged if it changed
    /// and `notify` is true.
    void setValue(float v, bool notify = true);
    /// The value as 0..1 of the range.
    /// setValue with the notification (the form content binds to).
    void setValueNotified(float v) { setValue(v, true); }
    float normalizedValue() const;
    void setNormalizedValue(float n, bool notify = true);
    bool isDragging() const { return m_run->dragging; }

    bool handlesDrag() const override { return true; }
    bool dragsImmediately() const override { return true; }
    void onPointerDown(const PointerEventData&) override;
    void onBeginDrag(const PointerEventData&) override;
    void onDrag(const PointerEventData&) override;
    void onEndDrag(const PointerEventData&) override;
    void start() override;
    void lateUpdate() override;

private:
    void followPointer(const PointerEventData& e);
    void updateVisuals();
    RectTransform* track() const;
    float m_value = 0.f;
    struct Run {
        bool dragging = false;
    };
    RuntimeState<Run> m_run;
};

} // namespace engine
