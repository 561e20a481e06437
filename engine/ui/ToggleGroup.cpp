/*
 * Finds its members by scanning the live toggles for those that refer to it, so there is no member
 * list to keep up to date, but each query pays for a scan.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/core/ComponentRegistry.h"

#include "engine/core/Engine.h"
#include "engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::reflect(Fields& f) {
    f("allowSwitchOff", allowSwitchOff);
}

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    if (!Engine::exists()) return out;
    for (Toggle* t : Engine::current().findObjectsOfType<Toggle>())
        if (t->group.get() == this && t->enabled()) out.push_back(t);
    return out;
}

bool ToggleGroup::anyTogglesOn() const {
    for (Toggle* t : toggles())
        if (t->isOn) return true;
    return false;
}

void ToggleGroup::notifyToggleOn(Toggle& keep) {
    for (Toggle* t : toggles())
        if (t != &keep && t->isOn) {
            // Detached for the call, so the keep-one-on rule (which `keep` already satisfies)
            // does not refuse it.
            Ref<ToggleGroup> saved = t->group;
            // Listeners run by the next call see no group on this toggle; the saved one is put
            // back afterwards.
            t->group = nullptr;
            t->setIsOn(false);
            t->group = saved;
        }
}

} // namespace engine

ENGINE_REGISTER_COMPONENT(engine::ToggleGroup)
