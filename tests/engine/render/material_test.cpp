/*
 * Loads Material records from JSON text and follows their pattern and accent fields into the draws
 * that renderers gather. The fixture registers the render components, wraps a fields object in a
 * one-asset document and hands back the loaded material. Good input is then assigned to a mesh or
 * skinned renderer, whose gather() output is compared with the expected colours and pattern. Bad
 * input runs through a parameterised suite that expects one exact error message and a material
 * that still has usable values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/data/loader.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/register.h"
#include "world_fixture.h"

namespace yoink {
namespace {

class MaterialFields : public test::WorldTest {
protected:
    ComponentRegistry registry;
    // Holds on to the registry declared above it, so that order matters: members are built top
    // down and destroyed bottom up, which keeps the registry alive for the loader's whole life.
    DataLoader loader{world, registry};
    void SetUp() override { registerRenderComponents(registry); }

    // Takes a complete JSON object, braces included. The file name passed along is what the
    // expected error messages start with, and the fixed name "Glove" is both the lookup key and
    // the object named in them.
    Material* load(const std::string& fields) {
        loader.loadAssetText(R"({"assets": [{"type": "Material", "name": "Glove", "fields": )" + fields + "}]}",
                             "hand.json");
        return world.assets().find<Material>("Glove").get();
    }
};

TEST_F(MaterialFields, PatternFieldsReachTheDrawnMesh) {
    Material* m = load(R"({"color": "#ff0000", "pattern": "Checks", "patternColor": "#0000ff", "patternScale": 0.05})");
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(loader.errors().empty()) << ::testing::PrintToString(loader.errors());
    EXPECT_EQ(m->pattern, Pattern::Checks);
    EXPECT_FLOAT_EQ(m->patternColor.b, 1);
    EXPECT_FLOAT_EQ(m->patternScale, 0.05f);

    // A renderer's own copy (a colour change) keeps the pattern.
    auto& r = world.createObject("Hand").addComponent<MeshRenderer>();
    r.setMaterial(world.assets().find<Material>("Glove"));
    // Changing the colour gives this renderer a material of its own, so the draw below shows what
    // that copy carried over.
    r.setColor({0, 1, 0, 1});
    std::vector<MeshDraw> drawn;
    r.gather(drawn);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].pattern, Pattern::Checks);
    EXPECT_FLOAT_EQ(drawn[0].patternScale, 0.05f);
    // Both the new green and the pattern's #0000ff are opaque, so nothing asks for blending.
    EXPECT_FALSE(drawn[0].blended());
}

TEST_F(MaterialFields, AccentPartsWearTheAccentOverTheMainColour) {
    auto& hand = world.createObject("Hand").addComponent<SkinnedMeshRenderer>();
    hand.parts.resize(2);
    // Both parts hang on the hand's own transform; a part without a live bone gives no draw, and
    // the test needs two.
    for (SkinPart& p : hand.parts) p.bone = Ref<Transform>(&hand.transform());
    hand.parts[1].accent = true;
    struct Case {
        const char* fields;
        Color main, accent;
    };
    // An accent is laid over the main colour by its alpha. For #0000ff80 over red, alpha is
    // 128/255, so red keeps 127/255, blue becomes 128/255 and the result stays opaque.
    const Case cases[] = {
        {R"({"color": "#ff0000", "accentColor": "#0000ff"})", {1, 0, 0, 1}, {0, 0, 1, 1}},
        {R"({"color": "#ff0000", "accentColor": "#0000ff80"})", {1, 0, 0, 1}, {127 / 255.0f, 0, 128 / 255.0f, 1}},
        {R"({"color": "#ff000080"})", {1, 0, 0, 128 / 255.0f}, {1, 0, 0, 128 / 255.0f}},  // no accent: as the rest
    };
    for (const Case& c : cases) {
        ASSERT_NE(load(c.fields), nullptr);  // a new record under the same name each time
        // Assigned again each round so the renderer uses the record just loaded.
        hand.setMaterial(world.assets().find<Material>("Glove"));
        std::vector<MeshDraw> drawn;
        hand.gather(drawn);
        ASSERT_EQ(drawn.size(), 2u);
        for (int i : {0, 1}) {
            const Color want = i ? c.accent : c.main, got = drawn[i].color;
            // The largest difference in any channel. The limit of 0.005 is a little over one 8-bit
            // step (1/255 is about 0.0039), so rounding to bytes passes.
            const float off = std::max({std::abs(got.r - want.r), std::abs(got.g - want.g), std::abs(got.b - want.b),
                                        std::abs(got.a - want.a)});
            EXPECT_LT(off, 0.005f) << c.fields << " part " << i;
        }
    }
}

TEST_F(MaterialFields, SeeThroughPatternColourDrawsBlended) {
    MeshDraw d;
    d.patternColor = {1, 1, 1, 0.5f};
    EXPECT_FALSE(d.blended());  // no pattern: its colour is never drawn
    d.pattern = Pattern::Dots;
    EXPECT_TRUE(d.blended());
}

struct BadCase {
    // Becomes the last part of the test's name, so it has to be unique and made of characters
    // GoogleTest accepts there.
    const char* label;
    const char* fields;
    const char* error;
};

// Adds the parameter through WithParamInterface because the fixture already brings in the
// GoogleTest base class; TestWithParam would bring in a second one.
class MaterialBadFields : public MaterialFields, public ::testing::WithParamInterface<BadCase> {};

TEST_P(MaterialBadFields, AreNamedAndLeaveASoundMaterial) {
    Material* m = load(GetParam().fields);
    ASSERT_NE(m, nullptr);
    // Exactly one error: a bad field must not set off follow-up messages. The material is still
    // created, as the check above requires.
    ASSERT_EQ(loader.errors().size(), 1u) << ::testing::PrintToString(loader.errors());
    EXPECT_EQ(loader.errors()[0], GetParam().error);
    // Holds for each case, whether the bad field was patternScale itself or another one that left
    // the scale at its default.
    EXPECT_GE(m->patternScale, 0.001f);
    EXPECT_EQ(m->pattern, Pattern::None);
}

// Two kinds of failure are covered. A value of the wrong form is reported with what was expected,
// while a readable value outside the range also names the replacement, as with 7 for a pattern or
// 0 for a cell size.
INSTANTIATE_TEST_SUITE_P(
    Loading, MaterialBadFields,
    ::testing::Values(
        BadCase{"UnknownPattern", R"({"pattern": "Zigzag"})",
                "hand.json: object 'Glove': field 'pattern': expected one of None, Stripes, Checks, Dots, got "
                "\"Zigzag\""},
        BadCase{"PatternOutOfRange", R"({"pattern": 7})",
                "hand.json: object 'Glove': field 'pattern': 7 is not one of None to Dots; using None"},
        BadCase{"ZeroCell", R"({"patternScale": 0})",
                "hand.json: object 'Glove': field 'patternScale': a pattern cell must be at least 0.001 units, got 0; "
                "using 0.1"},
        BadCase{"NegativeCell", R"({"patternScale": -0.2})",
                "hand.json: object 'Glove': field 'patternScale': a pattern cell must be at least 0.001 units, got "
                "-0.2; using 0.1"},
        BadCase{"CellNotANumber", R"({"patternScale": "fine"})",
                "hand.json: object 'Glove': field 'patternScale': expected a number, got \"fine\""},
        BadCase{"BadPatternColour", R"({"patternColor": "#12345"})",
                "hand.json: object 'Glove': field 'patternColor': expected [r, g, b(, a)] or \"#rrggbb(aa)\", got "
                "\"#12345\""}),
    [](const auto& param) { return std::string(param.param.label); });

}  // namespace
}  // namespace yoink
