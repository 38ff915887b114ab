/*
 * Builds enemies and their equipment in code and delivers contacts to them by hand. Each template
 * function looks its name up in the world first and builds only on a miss, so callers share one
 * template, and a field changed on it affects instances made later in that world. makeEnemy gives
 * the enemy references to these templates as its recipe asks. hit and touchPlayer then dispatch
 * events straight to the enemy, with no need for the physics to bring two bodies together.
 */
#include "enemies_fixture.h"

#include "engine/render/line_renderer.h"
#include "engine/render/shapes.h"

namespace yoink::test {

Bullet& EnemyTest::bulletTemplate() {
    if (SceneObject* t = world.findTemplate("TestBullet")) return *t->getComponent<Bullet>();
    auto root = std::make_unique<SceneObject>("Bullet");
    root->setTag("CanGrab");
    root->addComponent<SphereCollider>().setRadius(0.05f);
    root->addComponent<Rigidbody>().setMass(0.1f);
    root->addComponent<TrailRenderer>();
    root->addComponent<Bullet>();
    // root is empty after the move, so the component is fetched from the object addTemplate
    // returns.
    return *world.addTemplate("TestBullet", std::move(root)).getComponent<Bullet>();
}

// The two variants need two names: under a shared one, the second caller would get whichever gun
// was built first, with or without its body.
Gun& EnemyTest::gunTemplate(bool withBody) {
    const std::string name = withBody ? "TestGun" : "TestGunNoBody";
    if (SceneObject* t = world.findTemplate(name)) return *t->getComponent<Gun>();
    auto root = std::make_unique<SceneObject>("Gun");
    auto& box = root->addComponent<BoxCollider>();
    box.setSize({0.08f, 0.12f, 0.3f});
    box.setEnabled(false);
    if (withBody) root->addComponent<Rigidbody>().setKinematic(true);
    auto& gun = root->addComponent<Gun>();
    auto& muzzle = root->addChild(std::make_unique<SceneObject>("Muzzle"));
    // The gun test expects a bullet to start 0.3 behind the muzzle, which with this offset is the
    // gun's own origin.
    muzzle.transform().setLocalPosition({0, 0, 0.3f});
    auto& flash = root->addChild(std::make_unique<SceneObject>("Flash"));
    // Starts inactive, so a test that finds it active after Shoot knows that the shot turned it
    // on.
    flash.setActive(false);
    gun.bulletSpawnPoint = Ref<Transform>(muzzle.transform());
    gun.ShootFX = Ref<SceneObject>(flash);
    // Muzzle and flash are children of this gun, but the bullet is a template of its own, built
    // here if no test has asked for it yet.
    gun.BulletTemplate = Ref<Bullet>(bulletTemplate());
    return *world.addTemplate(name, std::move(root)).getComponent<Gun>();
}

namespace {
InGameUIMarker& markerTemplate(World& world) {
    if (SceneObject* t = world.findTemplate("TestMarker")) return *t->getComponent<InGameUIMarker>();
    auto root = std::make_unique<SceneObject>("Marker");
    root->addComponent<ShapeGroup>();
    root->addComponent<InGameUIMarker>().offset = {0, 1.5f, 0};
    return *world.addTemplate("TestMarker", std::move(root)).getComponent<InGameUIMarker>();
}

EnemyHealthBar& barTemplate(World& world) {
    if (SceneObject* t = world.findTemplate("TestBar")) return *t->getComponent<EnemyHealthBar>();
    auto root = std::make_unique<SceneObject>("Bar");
    auto& bar = root->addComponent<EnemyHealthBar>();
    auto& fill = root->addChild(std::make_unique<SceneObject>("Over"));
    bar.overRect = Ref<Transform>(fill.transform());
    return *world.addTemplate("TestBar", std::move(root)).getComponent<EnemyHealthBar>();
}

SceneObject& shieldTemplate(World& world) {
    if (SceneObject* t = world.findTemplate("TestShield")) return *t;
    auto root = std::make_unique<SceneObject>("Shield");
    root->addComponent<BoxCollider>().setEnabled(false);
    root->addComponent<Rigidbody>().setKinematic(true);
    root->addComponent<Shield>();
    return world.addTemplate("TestShield", std::move(root));
}
}  // namespace

Enemy& EnemyTest::makeEnemy(float x, float z, const EnemyRecipe& recipe) {
    auto& o = world.createObject("Enemy");
    o.setTag("CanGrab");
    // Half the capsule's height of 1.7 is 0.85, which puts its lower end at y = 0. With radius
    // 0.25, an enemy at z = 5 has its front at z = 4.75 and 5.25.
    o.transform().setPosition({x, 0.85f, z});
    auto& cap = o.addComponent<CapsuleCollider>();
    cap.setRadius(0.25f);
    cap.setHeight(1.7f);
    o.addComponent<Rigidbody>();
    if (recipe.animator) o.addComponent<Animator>().declare(enemy_anim::kParameters);  // as the rig's driver does
    auto& hand = world.createObject("Hand", &o);
    hand.transform().setLocalPosition({-0.3f, 0.3f, -0.4f});
    auto& e = o.addComponent<Enemy>();
    // The fields are set before the enemy's begin, which waits for the next frame, so a test can
    // still change them on the returned reference.
    e.hitPoints = recipe.hitPoints;
    e.runSpeed = recipe.runSpeed;
    e.weaponHolder = Ref<Transform>(hand.transform());
    // Weapon and shield share the one hand, at height 0.85 + 0.3 = 1.15.
    e.shieldHolder = Ref<Transform>(hand.transform());
    if (recipe.ragdoll) {
        auto& pelvis = world.createObject("Pelvis", &o);
        pelvis.addComponent<BoxCollider>().setSize({0.3f, 0.3f, 0.2f});
        pelvis.addComponent<Rigidbody>();
        auto& head = world.createObject("Head", &o);
        head.transform().setLocalPosition({0, 0.6f, 0});
        head.addComponent<SphereCollider>().setRadius(0.15f);
        auto& headBody = head.addComponent<Rigidbody>();
        auto& neck = head.addComponent<CharacterJoint>();
        neck.connectedBody = Ref<Rigidbody>(*pelvis.getComponent<Rigidbody>());
        // The head is 0.6 above the pelvis, so an anchor 0.3 below the head puts the joint midway
        // between them.
        neck.anchor = {0, -0.3f, 0};
        neck.axis = {0, 1, 0};
        e.ragdollHeadBody = Ref<Rigidbody>(headBody);
    }
    if (recipe.gun) {
        e.weaponOfChoice = Ref<Weapon>(gunTemplate(recipe.gunBody));
        e.WarningUIMarker = Ref<InGameUIMarker>(markerTemplate(world));
    }
    if (recipe.shield) e.shieldOfChoice = Ref<SceneObject>(shieldTemplate(world));
    if (recipe.healthBar) e.HealthBar = Ref<EnemyHealthBar>(barTemplate(world));
    return e;
}

// Only the enemy is told of the contact. The speed goes along +z, so a negative one reverses the
// direction. The bystander is made on first need and reused by later calls.
void EnemyTest::hit(Enemy& e, float speed, SceneObject* other) {
    if (!other) {
        if (!bystander) bystander = &world.createObject("Bystander");
        other = bystander;
    }
    Contact c;
    c.other = Ref<SceneObject>(*other);
    c.relativeVelocity = {0, 0, speed};
    world.dispatchContact(e.object(), c);
}

// Sends an enter and no exit, so a second call is another enter of the same zone.
void EnemyTest::touchPlayer(Enemy& e) {
    if (!playerZone) {
        auto& zone = world.createObject("PlayerZone");
        zone.setTag("Player");
        auto& box = zone.addComponent<BoxCollider>();
        box.setTrigger(true);
        box.setEnabled(false);  // only ever entered by hand
        playerZone = &box;
    }
    world.dispatchTriggerEnter(e.object(), Ref<Collider>(*playerZone));
}

}  // namespace yoink::test
