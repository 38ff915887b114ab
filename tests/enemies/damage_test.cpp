// Enemy damage and death: contact rules and their order, the grace after a grab, weapon drop,
// instant kill against ragdoll, the ragdoll's freeze and the layer change.
#include "enemies_fixture.h"
#include "engine/render/mesh_renderer.h"
#include "game/tags_layers.h"
#include "player/power_ups.h"

namespace yoink::test {
namespace {

// Adds a death count to the enemy fixture. The count belongs to the fixture and not to one enemy,
// so a test that loops over several enemies has to reset it itself.
class EnemyDamageTest : public EnemyTest {
protected:
    int deaths = 0;
    // Passes the enemy through so that it can wrap makeEnemy(). Call it once per enemy: each call
    // adds another listener, and a second one would count the same death twice.
    Enemy& counted(Enemy& e) {
        e.OnDie.add([this] { ++deaths; });
        return e;
    }
    // Grabbed, held `held` seconds, then let go: falling.
    void throwIt(Enemy& e, float held) {
        e.OnGrab();
        // The time held counts toward the half second of grace that starts at the grab, so this
        // value decides whether the next contact can kill.
        seconds(held);
        e.OnRelease();
    }
    // Uses the text as both name and tag. The object stays in the world; nothing here removes it.
    SceneObject& tagged(const char* tag) {
        auto& o = world.createObject(tag);
        o.setTag(tag);
        return o;
    }
};

TEST_F(EnemyDamageTest, HardImpactsCostAPointAboveThirteenUnlessSomethingStopsIt) {
    struct Case {
        const char* name;
        float speed;
        bool punching, shield, noDamage;
        int left;
    };
    // The limit is strict: 13 costs nothing, 13.01 takes a point. The other cases hit at 20, far
    // above it, so what spares the enemy there is the punching, the shield or the tag of the thing
    // it hit.
    for (auto c : {Case{"13", 13, false, false, false, 3}, Case{"13.01", 13.01f, false, false, false, 2},
                   Case{"punching", 20, true, false, false, 3}, Case{"shield", 20, false, true, false, 3},
                   Case{"NoDamage", 20, false, false, true, 3}}) {
        SCOPED_TRACE(c.name);
        Enemy& e = makeEnemy(0, 8, {.hitPoints = 3, .shield = c.shield});
        frame();
        if (c.punching) touchPlayer(e);
        // Gives the body some speed to lose; without it the check that a shield stops the enemy
        // would pass on a body already at rest.
        e.ownBody()->setVelocity({0, 0, 4});
        hit(e, c.speed, c.noDamage ? &tagged("NoDamage") : nullptr);
        EXPECT_EQ(e.hitPoints, c.left);
        EXPECT_TRUE(e.isAlive);
        // The shield stops the enemy dead.
        if (c.shield) {
            EXPECT_EQ(e.ownBody()->velocity(), vec3::zero);
        }
        world.destroy(e.object());
        frame();
    }
}

TEST_F(EnemyDamageTest, AThreePointEnemyDiesOnTheThirdHardHitAndItsBarShrinks) {
    Enemy& e = counted(makeEnemy(0, 8, {.hitPoints = 3, .ragdoll = true, .healthBar = true}));
    frame();
    EnemyHealthBar* bar = world.findObjectOfType<EnemyHealthBar>();
    ASSERT_TRUE(bar);
    // The reference turns false once the bar is destroyed, which the raw pointer cannot show, so
    // it is checked before the pointer is used.
    Ref<EnemyHealthBar> barRef(*bar);
    // Each hit at 14 is above the limit and takes one of three points, so the bar's width goes to
    // 2/3 and then 1/3. The third hit, below, kills.
    for (float share : {2 / 3.f, 1 / 3.f}) {
        hit(e, 14);
        frame();
        EXPECT_TRUE(e.isAlive);
        ASSERT_TRUE(barRef);
        ASSERT_TRUE(bar->overRect);
        EXPECT_NEAR(bar->overRect->localScale().x, share, 1e-6);
    }
    hit(e, 14);
    EXPECT_FALSE(e.isAlive);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(haptics.calls().back(), platform::HapticKind::HeavyImpact);
    frame();
    EXPECT_FALSE(barRef);
}

TEST_F(EnemyDamageTest, AThrownEnemyDiesAtItsFirstContactHoweverSoft) {
    Enemy& e = counted(makeEnemy(0, 8, {.hitPoints = 5, .ragdoll = true, .healthBar = true}));
    frame();
    // 0.6 s is past the half second of grace, so the enemy is falling when it touches something. A
    // contact at 0.5, far below the usual 13, then takes all five points at once.
    throwIt(e, 0.6f);
    EXPECT_TRUE(e.falling());
    hit(e, 0.5f);
    EXPECT_FALSE(e.isAlive);
    EXPECT_FALSE(e.falling());
    EXPECT_EQ(e.hitPoints, 0);
    EXPECT_EQ(deaths, 1);
    frame();
    EXPECT_FALSE(world.findObjectOfType<EnemyHealthBar>());
}

TEST_F(EnemyDamageTest, WithinHalfASecondOfTheGrabTheEnemyKeepsRunningOnNoPoints) {
    Enemy& e = counted(makeEnemy(0, 8, {.hitPoints = 2}));
    frame();
    throwIt(e, 0.2f);
    // 0.2 s held and 0.1 s in the air make 0.3 s since the grab, still within the grace.
    seconds(0.1f);
    hit(e, 1);
    EXPECT_TRUE(e.isAlive);
    EXPECT_FALSE(e.falling());
    // The landing used up the points without killing, so here zero points does not mean dead;
    // isAlive has to be asked separately.
    EXPECT_EQ(e.hitPoints, 0);
    EXPECT_TRUE(e.animatorInUse()->IsTriggerSet(enemy_anim::kRunning));
    EXPECT_FALSE(e.animatorInUse()->IsTriggerSet(enemy_anim::kFalling));
    // Takes the time since the grab to 0.8 s. The enemy is no longer falling, so the ordinary rule
    // is back: 5 is too soft, while 14 kills because no points are left.
    seconds(0.5f);
    hit(e, 5);  // soft: nothing
    EXPECT_TRUE(e.isAlive);
    hit(e, 14);
    EXPECT_FALSE(e.isAlive);
    EXPECT_EQ(deaths, 1);
}

TEST_F(EnemyDamageTest, DieDoesNothingToADeadOrHeldEnemy) {
    Enemy& e = counted(makeEnemy(0, 8, {.hitPoints = 2, .ragdoll = true}));
    frame();
    e.OnGrab();
    e.die();
    EXPECT_TRUE(e.isAlive);
    EXPECT_EQ(e.hitPoints, 2);
    e.OnRelease();
    // Waits out the grace after the grab, so that the calls below test a repeated death and not
    // the protection of a grab.
    seconds(0.6f);
    e.die();
    e.die();
    hit(e, 30);
    EXPECT_EQ(deaths, 1);
}

TEST_F(EnemyDamageTest, TheSawSparesMultiHitEnemiesAndMakesOthersVanish) {
    auto effectRoot = std::make_unique<SceneObject>("Poof");
    SceneObject& effect = world.addTemplate("Poof", std::move(effectRoot));
    auto& saw = world.createObject("Saw");
    saw.setActive(false);  // only its presence matters here
    saw.addComponent<PlayerItemBuzzSaw>();
    for (int points : {2, 1}) {
        SCOPED_TRACE(points);
        // Both passes add to the fixture's one count, so it starts again from zero for each enemy.
        deaths = 0;
        Enemy& e = counted(makeEnemy(1, 8, {.hitPoints = points, .ragdoll = true}));
        e.InstantKillEffect = Ref<SceneObject>(effect);
        frame();
        Ref<SceneObject> body(e.object());
        // Read before the hit, because the enemy is removed and the effect has to appear exactly
        // where it stood.
        const Vec3 at = e.transform().position();
        hit(e, 30, &saw);
        if (points == 2) {
            EXPECT_TRUE(e.isAlive);
            EXPECT_EQ(e.hitPoints, 2);
            // The spared enemy is removed by hand, so the check after the frame holds in both
            // passes.
            world.destroy(e.object());
        } else {
            EXPECT_FALSE(e.isAlive);
            EXPECT_EQ(deaths, 1);
            SceneObject* poof = world.find("Poof");
            ASSERT_TRUE(poof);
            EXPECT_EQ(poof->transform().position(), at);
        }
        frame();
        EXPECT_FALSE(body);
    }
}

TEST_F(EnemyDamageTest, DeathMakesARagdollThatChangesLayerHalfASecondLater) {
    auto dead = makeMaterial("Dead", {0.5f, 0.5f, 0.5f, 1});
    world.assets().add<Material>("Dead", dead);
    Enemy& e = counted(makeEnemy(0, 8, {.ragdoll = true}));
    auto& mesh = e.object().addComponent<SkinnedMeshRenderer>();
    e.characterMesh = Ref<Renderer>(mesh);
    e.deadMaterial = world.assets().find<Material>("Dead");
    frame();
    // Alive: the limbs are inert.
    ASSERT_EQ(e.limbs().size(), 2u);
    for (auto& limb : e.limbs()) {
        EXPECT_FALSE(limb->enabled());
        Rigidbody& rb = *limb->object().getComponent<Rigidbody>();
        EXPECT_TRUE(rb.isKinematic());
        EXPECT_FALSE(rb.detectCollisions());
    }
    // A speed to recognise: die() passes the body's velocity on to each limb. No frame runs before
    // the limbs are read, so physics has not yet changed it.
    e.ownBody()->setVelocity({0, 0, -3});
    e.die();
    EXPECT_TRUE(e.ragdoll());
    EXPECT_EQ(e.object().tag(), "Untagged");
    EXPECT_EQ(mesh.sharedMaterial(), dead.get());
    EXPECT_FALSE(e.animatorInUse()->enabled());
    EXPECT_FALSE(e.object().getComponent<CapsuleCollider>()->enabled());
    EXPECT_TRUE(e.ownBody()->isKinematic());
    for (auto& limb : e.limbs()) {
        EXPECT_TRUE(limb->enabled());
        Rigidbody& rb = *limb->object().getComponent<Rigidbody>();
        EXPECT_FALSE(rb.isKinematic());
        EXPECT_TRUE(rb.detectCollisions());
        EXPECT_EQ(rb.velocity(), (Vec3{0, 0, -3}));
    }
    EXPECT_EQ(deaths, 1);
    // 0.48 s and then 0.52 s after death, one frame on either side of the half second.
    seconds(0.48f);
    EXPECT_EQ(e.object().layer(), layers::kEnemy);
    seconds(0.04f);
    EXPECT_EQ(e.object().layer(), layers::kDeadEnemy);
}

// Keeps a body moving, as if it were still tumbling, until `until`.
class Shove final : public Component {
    YOINK_COMPONENT(Shove)
public:
    Ref<Rigidbody> body;
    float until = 0;

protected:
    void onFrame() override {
        // The head's body is destroyed when the ragdoll freezes, so the reference is tested each
        // frame before use.
        if (body && world().time().time() < until) body->setVelocity({2, 0, 0});
    }
};

TEST_F(EnemyDamageTest, ARagdollFreezesAtThreeSecondsOrOnceItsHeadSettles) {
    struct Case {
        float movingFor;  // seconds after death the head keeps moving
        float frozenAt;   // the check that finds it still
    };
    // A head at rest is found still at 3 s. One that moves until 4.2 s is passed over at 3 and 4 s
    // and found still at 5, so the checks come a second apart.
    for (auto c : {Case{0, 3}, Case{4.2f, 5}}) {
        SCOPED_TRACE(c.frozenAt);
        Enemy& e = makeEnemy(0, 8, {.ragdoll = true});
        frame();
        auto& shove = world.createObject("Shove").addComponent<Shove>();
        shove.body = e.ragdollHeadBody;
        shove.until = now() + c.movingFor;
        e.die();
        std::vector<Ref<Rigidbody>> bodies;
        // Collected before the freeze, because afterwards the limbs are gone and their bodies can
        // no longer be reached through them.
        for (auto& limb : e.limbs()) bodies.emplace_back(limb->object().getComponent<Rigidbody>());
        // Stops one frame short of the expected check; the next two frames carry the time past it.
        seconds(c.frozenAt - 0.02f);
        EXPECT_FALSE(e.frozen());
        seconds(0.04f);
        EXPECT_TRUE(e.frozen());
        for (auto& b : bodies) EXPECT_FALSE(b);
        for (auto& limb : e.limbs()) EXPECT_FALSE(limb);
        // Freezing strips the limbs and their bodies but leaves the enemy object in the world.
        EXPECT_TRUE(e.object().alive());
        world.destroy(e.object());
        world.destroy(shove.object());
        frame();
    }
}

TEST_F(EnemyDamageTest, ARagdollThatFellOutOfTheLevelIsRemovedWhenItFreezes) {
    Enemy& e = counted(makeEnemy(30, 8, {.ragdoll = true}));  // off the floor's edge
    Ref<SceneObject> body(e.object());
    EXPECT_TRUE(until([&] { return !e.isAlive; }, 100));  // below -1 it dies by itself
    EXPECT_EQ(deaths, 1);
    // The test never destroys the enemy itself. On the floor a frozen ragdoll's object stays, but
    // down here the freeze has to remove it.
    EXPECT_TRUE(until([&] { return !body; }, 300));
}

// Knocked off the lane onto ground below it (the sea bed of the water levels), an enemy dies
// once its feet are more than 1 below the lane, whatever its size: a brute, whose middle sits
// higher, used to stand there alive below the lane for good.
TEST_F(EnemyDamageTest, AFallIsMeasuredFromTheFeetForEverySize) {
    struct Case {
        float groundTop, scale;
        bool dies;
    };
    // An enemy's origin is 0.85 x scale above its feet. On ground at -2 that puts it at -1.15 for
    // scale 1, but at about -0.94 for 1.25 and -0.64 for 1.6, so a limit of -1 on the origin would
    // spare the larger two. Feet at -0.95 are within the limit at both sizes tried.
    for (auto c : {Case{-2, 1, true}, Case{-2, 1.25f, true}, Case{-2, 1.6f, true}, Case{-0.95f, 1, false},
                   Case{-0.95f, 1.6f, false}}) {
        SCOPED_TRACE(testing::Message() << "ground at " << c.groundTop << ", scale " << c.scale);
        auto& ground = world.createObject("Below");
        ground.setTag("Ground");
        // The box is 1 high and placed by its middle, so it sits half a unit below the wanted top.
        ground.transform().setPosition({30, c.groundTop - 0.5f, 8});
        ground.addComponent<BoxCollider>().setSize({4, 1, 4});
        // Run speed 0 keeps the enemy above the 4 x 4 ground instead of running off it.
        Enemy& e = makeEnemy(30, 8, {.runSpeed = 0});
        e.transform().setLocalScale(Vec3(c.scale));
        Ref<SceneObject> body(e.object());
        seconds(3);  // long enough to land and settle
        // The enemy object must still exist after 3 s, dead or not, or isAlive could not be read.
        ASSERT_TRUE(body);
        EXPECT_EQ(!e.isAlive, c.dies);
        if (!c.dies) {
            EXPECT_NEAR(e.transform().position().y, c.groundTop + 0.85f * c.scale, 0.05f);  // it stands
        }
        world.destroy(e.object());
        world.destroy(ground);
        frame();
    }
}

TEST_F(EnemyDamageTest, ADyingShooterDropsAGunWithABodyAndItsAnnouncedShotIsLost) {
    for (bool gunBody : {true, false}) {
        SCOPED_TRACE(gunBody);
        Enemy& e = makeEnemy(0, 8, {.ragdoll = true, .gun = true, .gunBody = gunBody});
        frames(2);  // the clock starts, then the first decision
        ASSERT_TRUE(e.WarningUIMarker->object().activeSelf());
        // Taken before the death, since a dropped gun is no longer reachable through the enemy.
        Ref<SceneObject> gun(e.heldGun()->object());
        e.die();
        EXPECT_FALSE(e.WarningUIMarker->object().activeSelf());
        if (gunBody) {
            EXPECT_EQ(gun->parent(), nullptr);
            EXPECT_EQ(gun->tag(), "CanGrab");
            EXPECT_TRUE(gun->getComponent<Grabbable>());
            EXPECT_TRUE(gun->getComponent<Collider>()->enabled());
            EXPECT_FALSE(gun->getComponent<Rigidbody>()->isKinematic());
            EXPECT_FALSE(e.weaponOfChoice);
            EXPECT_FALSE(e.shooter());
        } else {
            // A gun without a body cannot fall, so it stays in the holder and the enemy still
            // counts as a shooter. That is why its announced shot comes out below, while the
            // dropped gun's does not.
            EXPECT_EQ(gun->parent(), &e.weaponHolder->object());
            EXPECT_TRUE(e.shooter());
        }
        seconds(0.6f);
        EXPECT_EQ(world.findObjectsOfType<Bullet>().size(), gunBody ? 0u : 1u);
        world.destroy(e.object());
        // A dropped gun has no parent, so removing the enemy does not remove it. Bullets left over
        // are cleared too, because the next pass counts them.
        if (gun && !gun->parent()) world.destroy(*gun);
        for (Bullet* b : world.findObjectsOfType<Bullet>()) world.destroy(b->object());
        frame();
    }
}

TEST_F(EnemyDamageTest, GrabbingCancelsPendingCallsAndReleasingStartsTheFall) {
    Enemy& e = makeEnemy(0, 8, {.gun = true});
    auto& waypoint = world.createObject("Waypoint");
    e.preTarget = Ref<Transform>(waypoint.transform());
    frames(2);  // a shot is announced
    e.OnGrab();
    EXPECT_FALSE(e.WarningUIMarker->object().activeSelf());
    EXPECT_FALSE(e.preTarget);
    EXPECT_EQ(e.ownBody()->constraints(), 0);
    EXPECT_TRUE(e.animatorInUse()->IsTriggerSet(enemy_anim::kFalling));
    EXPECT_FLOAT_EQ(e.animatorInUse()->GetFloat(enemy_anim::kRunSpeed), 1);
    // Fixing the rotation falls about a second after the start, so a call still pending would have
    // set the constraints to 80 by now; they stay at 0.
    seconds(1.2f);  // past the shot and fixRotation
    EXPECT_EQ(world.findObjectsOfType<Bullet>().size(), 0u);
    EXPECT_EQ(e.ownBody()->constraints(), 0);
    e.OnRelease();
    EXPECT_FALSE(e.isGrabbed);
    EXPECT_TRUE(e.falling());
}

TEST_F(EnemyDamageTest, LosingTheShieldOrTheWeapon) {
    Enemy& e = makeEnemy(0, 8, {.hitPoints = 3, .gun = true, .shield = true});
    frame();
    // Taken before LooseShield(), which clears the enemy's reference but leaves the shield object
    // in the world.
    SceneObject& shield = *e.shieldOfChoice;
    EXPECT_EQ(shield.getComponent<Shield>()->enemy.get(), &e);
    EXPECT_TRUE(e.animatorInUse()->GetBool(enemy_anim::kShield));
    // Puts the shield on a layer other than 0, so the check below shows that losing it resets the
    // layer.
    shield.setLayer(layers::kEnemy);
    e.LooseShield();
    EXPECT_FALSE(e.shieldOfChoice);
    EXPECT_EQ(shield.layer(), 0);
    EXPECT_FALSE(e.animatorInUse()->GetBool(enemy_anim::kShield));
    // A hard hit now costs a point.
    hit(e, 20);
    EXPECT_EQ(e.hitPoints, 2);
    // Held separately to see the marker go: losing the weapon destroys it, which shows after the
    // next frame.
    Ref<SceneObject> marker(e.WarningUIMarker->object());
    e.LooseWeapon();
    EXPECT_FALSE(e.shooter());
    EXPECT_FALSE(e.heldGun());
    EXPECT_TRUE(e.animatorInUse()->IsTriggerSet(enemy_anim::kRunning));
    // The running animation is triggered, but the speed stays at the 0 that carrying the gun had
    // set.
    EXPECT_EQ(e.runSpeed, 0);
    frame();
    EXPECT_FALSE(marker);
}

}  // namespace
}  // namespace yoink::test
