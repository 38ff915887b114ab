// A project's tags and layers from its data: what the engine knows before and after, and the
// errors a bad declaration gives.
#include <gtest/gtest.h>

#include "engine/core/layers.h"
#include "engine/data/loader.h"
#include "engine/data/tags_and_layers.h"
#include "world_fixture.h"

namespace yoink::test {
namespace {

// Tags and layers are reached through free functions, so a declaration outlives the test that
// makes it. The checks before the declaration hold only while nothing earlier in the process has
// declared Water or Collectible.
TEST(TagsAndLayers, TheEngineKnowsOnlyItsOwnUntilTheProjectDeclaresMore) {
    EXPECT_EQ(layers::byName("Default"), layers::kDefault);
    EXPECT_EQ(layers::byName("Ignore Raycast"), layers::kIgnoreRaycast);
    EXPECT_TRUE(tags::known(tags::kUntagged));
    EXPECT_TRUE(tags::known(tags::kMainCamera));
    // An unknown layer name gives -1; 0 could not serve, since it is the number of Default.
    EXPECT_EQ(layers::byName("Water"), -1);
    EXPECT_FALSE(tags::known("Collectible"));

    constexpr const char* kProject = R"({"tags": ["Collectible"], "layers": {"Water": 4, "Sky": 30}})";
    EXPECT_TRUE(declareTagsAndLayers(kProject, "project.json").empty());
    EXPECT_EQ(layers::byName("Water"), 4);
    EXPECT_EQ(layers::name(30), "Sky");
    EXPECT_TRUE(tags::known("Collectible"));
    // A second app in the same process declares the same names again.
    EXPECT_TRUE(declareTagsAndLayers(kProject, "project.json").empty());
}

class DeclaredNamesTest : public WorldTest {};

TEST_F(DeclaredNamesTest, DataMayNameDeclaredTagsAndLayersAndNoOthers) {
    // The names must be declared before the template that uses them is loaded. Layer 12 is one the
    // first test leaves free, because a number already held by another name is an error.
    ASSERT_TRUE(declareTagsAndLayers(R"({"tags": ["Loot"], "layers": {"Lava": 12}})", "project.json").empty());
    ComponentRegistry registry;
    DataLoader loader(world, registry);
    EXPECT_TRUE(loader.loadTemplateText(
        R"({"template": "Chest", "root": {"name": "Chest", "tag": "Loot", "layer": "Lava"}})", "chest.json"));
    SceneObject* chest = world.findTemplate("Chest");
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->tag(), "Loot");
    EXPECT_EQ(chest->layer(), 12);

    // Both fields of the one object are reported, so a bad tag does not keep the layer from being
    // checked. The count of two also shows that the Chest load left no error in the list.
    EXPECT_FALSE(loader.loadTemplateText(
        R"({"template": "Urn", "root": {"name": "Urn", "tag": "Treasure", "layer": "Magma"}})", "urn.json"));
    ASSERT_EQ(loader.errors().size(), 2u);
    EXPECT_EQ(loader.errors()[0], "urn.json: object 'Urn': field 'tag': unknown tag \"Treasure\"");
    EXPECT_EQ(loader.errors()[1], "urn.json: object 'Urn': field 'layer': unknown layer \"Magma\"");
}

// `name` becomes the end of the test's name, so it must be unique and made of letters, digits or
// underscores. `error` is the whole message, not a part of it.
struct BadCase {
    const char* name;
    const char* json;
    const char* error;
};

class BadDeclarationTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadDeclarationTest, NamesTheFileAndTheEntry) {
    // The capture has to exist before the declaration runs, because the same message is expected
    // twice over: returned to the caller and logged exactly once.
    log::Capture logs;
    log::setStderr(false);
    auto errors = declareTagsAndLayers(GetParam().json, "project.json");
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_EQ(errors[0], GetParam().error);
    EXPECT_EQ(logs.count(GetParam().error), 1);
}

// Each text holds a single mistake, since the test expects exactly one error. List entries count
// from 0, so the 3 after "Loot" is tags[1]. Layer 32 is the first number past the range.
// LayerTaken and NameTaken are the two ways to clash: a new name on a held number, and a held name
// on a new number.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadDeclarationTest,
    ::testing::Values(
        BadCase{"NotJson", "{tags", "project.json: file: not valid JSON"},
        BadCase{"NotAnObject", "[]", "project.json: file: expected an object with \"tags\" and \"layers\""},
        BadCase{"UnknownMember", R"({"colours": []})", "project.json: colours: no such member"},
        BadCase{"TagsNotAList", R"({"tags": "Loot"})", "project.json: tags: expected a list of names"},
        BadCase{"TagNotAName", R"({"tags": ["Loot", 3]})", "project.json: tags[1]: expected a name, got 3"},
        BadCase{"EmptyTag", R"({"tags": [""]})", "project.json: tags[0]: a tag needs a name"},
        BadCase{"LayersNotAnObject", R"({"layers": ["Lava"]})",
                "project.json: layers: expected an object of layer numbers by name"},
        BadCase{"LayerNotANumber", R"({"layers": {"Mud": "13"}})",
                "project.json: layers.Mud: expected a layer number, got \"13\""},
        BadCase{"LayerOutOfRange", R"({"layers": {"Mud": 32}})", "project.json: layers.Mud: layer 32 is not in 0..31"},
        BadCase{"LayerTaken", R"({"layers": {"Mud": 0}})", "project.json: layers.Mud: layer 0 is 'Default' already"},
        BadCase{"NameTaken", R"({"layers": {"Ignore Raycast": 13}})",
                "project.json: layers.Ignore Raycast: 'Ignore Raycast' is layer 2 already"}),
    [](const ::testing::TestParamInfo<BadCase>& p) { return std::string(p.param.name); });

TEST(TagsAndLayers, AMissingProjectFileIsAnError) {
    log::Capture logs;
    log::setStderr(false);
    auto errors = declareTagsAndLayersFile("/nonexistent/project.json");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "/nonexistent/project.json: cannot be read");
}

}  // namespace
}  // namespace yoink::test
