/*
 * Moves its object between two parents: the one it has at set-up and that parent's "HeadPlayer"
 * child. Either move is skipped when the reference it needs is empty.
 */
#include "game/movement/AutoCheckOut.h"

#include "engine/core/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(AutoCheckOut)

void AutoCheckOut::start() {
    setUp();
}

void AutoCheckOut::setUp() {
    _parent = transform().parent();
    // An object without a parent gets two null references here.
    headPlayer = _parent ? _parent->find("HeadPlayer") : nullptr;
}

void AutoCheckOut::_findParentHead() {
    // A death in the fighter's very first frame comes before this component's own start.
    if (!_parent && !started()) setUp();
    engine::Transform* head = headPlayer.get();
    if (!head) return;
    transform().setParent(head, true);
    transform().setLocalPosition({0, 0, 0});
}

void AutoCheckOut::findParentPlayer() {
    engine::Transform* root = _parent.get();
    if (!root) return;
    transform().setParent(root, true);
    transform().setLocalPosition({0, -2.71f, 0});
}
