#include "game/movement/AutoCheckOut.h"

#include "engine/core/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(AutoCheckOut)

void AutoCheckOut::childPaths(engine::ChildPaths& out) const {
    out.sibling("HeadPlayer", "the head it rides on while the fighter is dead");
}

void AutoCheckOut::start() {
    setUp();
}

void AutoCheckOut::setUp() {
    _parent = transform().parent();
    m_home = transform().localPosition();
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
    // Where the fighter's template put it: the enemies steer by this point, so a revived fighter
    // must be tracked as before its death.
    transform().setLocalPosition(m_home);
}
