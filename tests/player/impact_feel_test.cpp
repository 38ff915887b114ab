/*
 * Checks what hits and kills do to the picture and the clock: camera shake, a short hold of game
 * time, dust on the ground and a combo pop-up. The fixture wires one ImpactFeel to a camera under
 * its rig and to two templates. The tests then call its contact and kill directly, with no
 * collision needed, step frames, and read the results off the camera's draw offset, the world's
 * time and its root objects. In the combo test the order of the kills matters, since each count
 * builds on the one before.
 */
#include "player/impact_feel.h"

#include "engine/render/camera.h"
#include "engine/render/text.h"
#include "game_fixture.h"

namespace yoink::test {
namespace {

class ImpactFeelTest : public GameTest {
protected:
    GameManager* gm = nullptr;
    ImpactFeel* feel = nullptr;
    Camera* camera = nullptr;
    SceneObject *dust = nullptr, *combo = nullptr;

    void SetUp() override {
        gm = &makeManager();
        auto& rig = world.createObject("Rig");
        feel = &rig.addComponent<ImpactFeel>();
        auto& cam = world.createObject("Camera");
        cam.transform().setParent(&rig.transform(), false);
        cam.transform().setLocalPosition({0, 0.5f, 0});
        camera = &cam.addComponent<Camera>();
        feel->shakeCamera = Ref<Camera>(*camera);
        dust = &world.addTemplate("Dust", std::make_unique<SceneObject>("Dust"));
        auto popup = std::make_unique<SceneObject>("Combo");
        auto text = std::make_unique<SceneObject>("Text");
        text->addComponent<WorldText>();
        popup->addChild(std::move(text));
        combo = &world.addTemplate("Combo", std::move(popup));
        feel->dustTemplate = Ref<SceneObject>(*dust);
        feel->comboTemplate = Ref<SceneObject>(*combo);
        frame();
    }
    // Finds spawned objects by name among the world's roots. The templates bear the same names but
    // do not show up here: a contact that raises no dust must give an empty list.
    std::vector<SceneObject*> roots(const std::string& name) {
        std::vector<SceneObject*> out;
        for (SceneObject* r : world.roots())
            if (r->name() == name) out.push_back(r);
        return out;
    }
};

TEST_F(ImpactFeelTest, ShakeGrowsWithTheImpactUpToItsCapAndTheSwitchTurnsItOff) {
    struct Case {
        float speed, strength;
    };
    // Below 6 there is no shake; from there the strength is 0.008 per unit of speed, so 13 gives
    // 0.104. At 40 that would be 0.32, and the cap of 0.22 holds instead.
    for (auto c : {Case{3, 0}, Case{5.9f, 0}, Case{6, 0.048f}, Case{13, 0.104f}, Case{40, 0.22f}}) {
        gm->cameraShake = true;
        EXPECT_NEAR(feel->shakeStrength(c.speed), c.strength, 1e-6f) << c.speed;
        gm->cameraShake = false;
        EXPECT_EQ(feel->shakeStrength(c.speed), 0) << c.speed;
    }
}

// The shake moves only the picture: the camera's pose, its rays and the game's random source
// stay as they were, so shaking cannot change play.
TEST_F(ImpactFeelTest, AShakeMovesOnlyWhatTheCameraDrawsAndEndsAtRest) {
    const Vec3 rest = camera->transform().position();
    const Ray ray = camera->screenPointToRay({100, 100, 0});
    // A copy of the generator. Its next value can match the world's own at the end only if neither
    // the contacts nor the frames drew from the world's source.
    Random game = world.random();
    feel->contact({0, 0, 5}, 12, false);
    feel->contact({0, 0, 5}, 20, false);  // a second one takes over
    float furthest = 0;
    for (int i = 0; i < 10; ++i) {
        frame();
        furthest = std::max(furthest, glm::length(camera->drawOffset));
        EXPECT_NEAR(glm::distance(camera->drawView().position, rest), glm::length(camera->drawOffset), 1e-5f);
        EXPECT_EQ(camera->transform().position(), rest);
        EXPECT_EQ(camera->screenPointToRay({100, 100, 0}).origin, ray.origin);
    }
    EXPECT_GT(furthest, 0.02f);
    // Each of the three axes may reach the full strength at once, hence the root of three. Speed
    // 20 gives 0.16, so the bound is about 0.277.
    EXPECT_LE(furthest, std::sqrt(3.0f) * feel->shakeStrength(20) + 1e-5f);
    frames(20);
    EXPECT_EQ(camera->drawOffset, Vec3(0));
    EXPECT_EQ(world.random().value(), game.value());

    gm->cameraShake = false;
    feel->contact({0, 0, 5}, 30, false);
    for (int i = 0; i < 10; ++i) {
        frame();
        EXPECT_EQ(camera->drawOffset, Vec3(0));
    }
}

TEST_F(ImpactFeelTest, AHardHitHoldsGameTimeAndAHardLandingRaisesDust) {
    struct Case {
        float speed;
        bool ground;
        int held;
        bool dust;
    };
    // Hold and dust have separate thresholds. Dust needs the ground and a speed limit that lies
    // above 4 and no higher than 6; the hold starts above 13, on the ground or off it.
    for (auto c : {Case{4, true, 0, false}, Case{6, true, 0, true}, Case{13, false, 0, false},
                   Case{13.5f, false, 4, false}, Case{20, true, 4, true}}) {
        // Dust left by the previous case would be counted in this one.
        for (SceneObject* d : roots("Dust")) world.destroyImmediate(*d);
        frames(10);  // any earlier hold is over
        feel->contact({1, 0, 6}, c.speed, c.ground);
        EXPECT_EQ(world.time().heldFrames(), c.held) << c.speed;
        ASSERT_EQ(roots("Dust").size(), c.dust ? 1u : 0u) << c.speed;
        if (c.dust) {
            EXPECT_EQ(roots("Dust")[0]->transform().position(), Vec3(1, 0, 6));
        }
        // With a hold of 4, four frames leave the clock exactly where it was and the fifth moves
        // it. With no hold, zero frames run here and the very next one moves it.
        const float before = world.time().time();
        frames(c.held);
        EXPECT_EQ(world.time().time(), before) << "the hit-stop is " << c.held << " frames of no game time";
        frame();
        EXPECT_GT(world.time().time(), before);
    }
}

TEST_F(ImpactFeelTest, KillsWithinTheWindowMakeACombo) {
    // Game seconds since the previous kill, and the combo after it.
    struct Case {
        float gap;
        int combo;
    };
    // The window counts from the previous kill, not from the first: the third comes over 1.6 s
    // after the first and still makes 3. It closes somewhere between the gaps of 1.15 and 1.3.
    const Case kills[] = {{0, 1}, {0.5f, 2}, {1.15f, 3}, {1.3f, 1}, {0.1f, 2}, {5, 1}};
    gm->SetState(GameState::Playing);
    int popups = 0;
    for (auto k : kills) {
        // A frame is 0.02 s, so a gap of 0.5 becomes 25 frames; the frame run after each kill adds
        // one more.
        frames(static_cast<int>(std::round(k.gap / 0.02f)));
        feel->kill({0, 0, 5});
        EXPECT_EQ(feel->combo(), k.combo) << k.gap;
        frame();
        std::vector<SceneObject*> shown = roots("Combo");
        ASSERT_LE(shown.size(), 1u);  // a new pop-up replaces the last one
        if (k.combo >= 2) {
            ++popups;
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0]->getComponentInChildren<WorldText>()->text, "连击 ×" + std::to_string(k.combo));
        }
    }
    EXPECT_EQ(popups, 3);
    gm->SetState(GameState::Win);  // the win screen comes: the pop-up goes
    frame();
    EXPECT_TRUE(roots("Combo").empty());
}

}  // namespace
}  // namespace yoink::test
