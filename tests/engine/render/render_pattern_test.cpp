#include "engine/render/light.h"
#include "render_fixture.h"

namespace yoink {
namespace {

constexpr Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1};
constexpr Vec3 kAt{0, 0, 5};

// By hue, so lighting does not matter: 'r', 'b', or '?' for a blend on an edge.
char hue(Color c) { return c.r > c.b + 0.2f ? 'r' : c.b > c.r + 0.2f ? 'b' : '?'; }

class RenderPattern : public test::RenderTest {
protected:
    // A 4 x 3 red box face-on to the camera, its blue pattern repeating every half unit.
    MeshRenderer& board(Pattern pattern, Shading shading = Shading::Unlit) {
        MeshRenderer& r = mesh("box", kAt, kRed, shading, {4, 3, 0.2f});
        Material& m = r.materialInstance();
        m.pattern = pattern;
        m.patternColor = kBlue;
        m.patternScale = 0.5f;
        return r;
    }
    // Hues of every pixel well inside the board's face.
    std::string face(const RgbaImage& img) const {
        Vec3 lo = cam->worldToScreenPoint(kAt + Vec3{-1.8f, -1.3f, -0.1f});
        Vec3 hi = cam->worldToScreenPoint(kAt + Vec3{1.8f, 1.3f, -0.1f});
        std::string out;
        for (int y = int(lo.y); y <= int(hi.y); ++y)
            for (int x = int(lo.x); x <= int(hi.x); ++x) out += hue(img.pixel(x, y));
        return out;
    }
    // Hues at a grid of points on the face, relative to `centre`.
    std::string grid(const RgbaImage& img, Vec3 centre) const {
        std::string out;
        for (float y = -1.2f; y <= 1.2f; y += 0.23f)
            for (float x = -1.6f; x <= 1.6f; x += 0.23f) out += hue(at(img, *cam, centre + Vec3{x, y, -0.1f}));
        return out;
    }
    static float share(const std::string& s, char c) {
        return float(std::count(s.begin(), s.end(), c)) / float(s.size());
    }
};

TEST_F(RenderPattern, EachPatternShowsBothColoursWhereAPlainMaterialShowsOne) {
    SceneObject& sun = world.createObject("Sun");
    sun.transform().setForward({0.3f, -0.5f, 1});
    sun.addComponent<Light>().color = {1, 1, 1, 1};
    struct Case {
        Pattern pattern;
        float blue;  // share of the face in the second colour
    };
    const Case cases[] = {{Pattern::Stripes, 0.5f}, {Pattern::Checks, 0.5f}, {Pattern::Dots, 0.28f}};
    for (Shading shading : {Shading::Unlit, Shading::Lit})
        for (const Case& c : cases) {
            MeshRenderer& r = board(c.pattern, shading);
            const std::string seen = face(draw());
            EXPECT_NEAR(share(seen, 'b'), c.blue, 0.08f) << int(c.pattern) << " " << int(shading);
            EXPECT_LT(share(seen, '?'), 0.1f) << int(c.pattern) << " " << int(shading);
            r.materialInstance().pattern = Pattern::None;
            EXPECT_EQ(share(face(draw()), 'r'), 1) << int(c.pattern) << " " << int(shading);
            world.destroyImmediate(r.object());
        }
}

TEST_F(RenderPattern, PatternMovesWithItsMesh) {
    // Each move would turn a pattern fixed in the world into its negative.
    const std::pair<Pattern, Vec3> cases[] = {{Pattern::Stripes, {0.5f * 0.70710678f, 0, 0}},
                                              {Pattern::Checks, {0.25f, 0, 0}},
                                              {Pattern::Dots, {0.25f, 0.25f, 0}}};
    for (auto [pattern, move] : cases) {
        MeshRenderer& r = board(pattern);
        const std::string before = grid(draw(), kAt);
        r.transform().setPosition(kAt + move);
        const std::string after = grid(draw(), kAt + move);
        int same = 0;
        for (std::size_t i = 0; i < before.size(); ++i) same += before[i] == after[i];
        // Snapping to pixels may flip a point on an edge, never a whole cell.
        EXPECT_GT(same, int(before.size() * 0.75f)) << int(pattern);
        world.destroyImmediate(r.object());
    }
}

}  // namespace
}  // namespace yoink
