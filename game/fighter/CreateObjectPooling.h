#pragma once
// A pool of copies of one effect template, made when the level starts, so that a fight never
// creates or destroys an effect object: a request takes the first free copy, and a copy is
// free again once it has switched itself off. With every copy busy a request shows nothing.
#include "engine/assets/Prefab.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

class CreateObjectPooling : public engine::Component {
    ENGINE_COMPONENT(CreateObjectPooling)
public:
    void reflect(engine::Fields& f) override;
    void awake() override;

    engine::Prefab pref; ///< the effect template
    std::vector<engine::Ref<engine::GameObject>> objectsPool;
    int maxnumOb = 0;
    /// The most copies one pool makes.
    static constexpr int kMaxObjects = 256;

    /// Shows one free copy at `pos` (world units); it leaves the pool's object and stays in
    /// world space from then on.
    void _ChooseEffect(engine::Vec3 pos);
};
