// The Armory: a short match where the autoplay bot, empty-handed, goes for a weapon and takes it,
// and held guns send bullets out and get them back.
#include "engine/core/Engine.h"
#include "game/match/MatchRunner.h"
#include "game/match/MatchStats.h"
#include "game/weapons/PickUpWeapon.h"

#include <gtest/gtest.h>

TEST(Armory, TheBotTakesAWeaponAndTheMatchCountsWeaponBlowsAndBullets) {
    MatchRunOptions o;
    o.scene = "Armory";
    o.autoplay = true;
    // The seed picks the weapon the bot takes on its way; with this one it takes one early, and a
    // pistol comes into play (bullets fly) before the match ends.
    o.seed = 17;
    o.seconds = 60;
    double tookAt = -1;
    o.afterFrame = [&](engine::Engine& e) {
        if (tookAt < 0)
            if (engine::GameObject* player = e.findWithTag("Player"))
                for (const PickUpWeapon* hand : player->getComponentsInChildren<PickUpWeapon>())
                    if (hand->picked) tookAt = e.clock().now();
        return true;
    };
    const MatchResult r = runMatch(o);
    SCOPED_TRACE(r.toJsonLine());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_GE(tookAt, 0) << "the player's fighter took a weapon";
    EXPECT_LT(tookAt, 20);
    int blows = 0;
    for (const auto& [kind, n] : r.weaponBlows)
        blows += n;
    EXPECT_GT(blows, 0);
    EXPECT_GT(r.bulletsFired, 0);
    EXPECT_GT(r.bulletsReturned, 0);
    EXPECT_LE(r.bulletsReturned, r.bulletsFired);
    EXPECT_NE(r.toJsonLine().find("\"weaponBlows\":{"), std::string::npos);
}
