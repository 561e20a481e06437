#pragma once
// What the hit-text and coin-text pools share: making the copies and showing a text.
// Copies are made before the first frame; a text finding the first copies busy is shown
// `spacing` units (0.5 unless the scene says otherwise) lower per busy copy, so texts at the
// same moment stack downwards. With every copy showing, a further text is dropped.
#include "engine/assets/Prefab.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace FloatingTextPool {

/// Makes `count` inactive copies of `pref` under `owner`'s object, named after the template
/// with their index.
void fill(engine::Component& owner, const engine::Prefab& pref, int count,
          std::vector<engine::Ref<engine::GameObject>>& out);
/// Shows `txt` on the first free copy, `spacing` units lower per copy before it, and further
/// down a line at a time while it would cover a showing text by more than `allowedOverlap` (a
/// share of the smaller text's area).
void show(const std::vector<engine::Ref<engine::GameObject>>& gos, int maxNum, float spacing,
          float allowedOverlap, engine::Vec3 pos, const std::string& txt);

/// The largest overlap of two showing texts, as a share (0..1) of the smaller one's area, from
/// their labels' world rectangles; a label faded out to nothing does not count as showing.
float largestOverlap(const std::vector<engine::Ref<engine::GameObject>>& gos);

} // namespace FloatingTextPool

/// The fields and start-up of a pool component; SkillTextManager and TextCoinManager are one each.
class FloatingTextPoolComponent : public engine::Component {
public:
    void reflect(engine::Fields& f) override;
    void start() override;

    /// See FloatingTextPool::largestOverlap.
    float largestOverlap() const { return FloatingTextPool::largestOverlap(Gos); }

    engine::Prefab pref; ///< the text template, carrying a TitleSkillEffect
    std::vector<engine::Ref<engine::GameObject>> Gos;
    int maxNum = 0;
    /// The most texts one pool makes.
    static constexpr int kMaxTexts = 64;
    /// How far below each busy copy a text is shown (world units); content sets it to the text's height.
    float spacing = 0.5f;
    /// The share of a showing text that a new one may cover before it goes a line further down.
    float allowedOverlap = 0.f;

protected:
    void show(engine::Vec3 pos, const std::string& txt) {
        FloatingTextPool::show(Gos, maxNum, spacing, allowedOverlap, pos, txt);
    }
};
