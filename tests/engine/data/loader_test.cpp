/*
 * Feeds JSON text and temporary files to a DataLoader and checks the templates, assets and scenes
 * that come out, and the errors for what cannot be read. The types at the top declare fields of
 * many kinds, and the fixture registers them, with their tags and layers, before a test loads
 * anything. Loaded templates end up in the world, where tests look them up by name and inspect or
 * instantiate them. Errors are gathered in the loader and also logged; a load that reports one
 * returns false but may still have built the rest.
 */
#include "engine/data/loader.h"

#include <fstream>

#include "engine/core/layers.h"
#include "engine/core/signal.h"
#include "engine/data/tags_and_layers.h"
#include "temp_dir.h"
#include "world_fixture.h"

namespace yoink::test {
namespace {

enum class Mode { Walk = 0, Run = 1 };
// The names a file may use for the mode. An error about a wrong name lists them in this order, so
// the BadEnum case depends on it.
constexpr EnumName kModeNames[] = {{"Walk", 0}, {"Run", 1}};
// The argument's value is not used: its type alone picks the table. The span stays valid because
// the table has static storage.
std::span<const EnumName> fieldEnumNames(Mode) { return kModeNames; }

// Has no fields method, as no file describes one: the fixture adds it to the assets in code, and
// files refer to it by name.
struct Material {
    Color color;
};

struct Skin {
    std::string id;
    int unlockLevel = 0;
    void fields(FieldList& f) {
        f("id", id);
        f("unlockLevel", unlockLevel);
    }
};

struct Theme {
    // The name an asset record gives as its "type" to be read as this struct.
    static constexpr std::string_view kAssetType = "Theme";
    Color top;
    Ref<SceneObject> scenery;
    // Refers to its own type, so that two records can name one another across files.
    AssetRef<Theme> fallback;
    void fields(FieldList& f) {
        f("top", top);
        f("scenery", scenery);
        f("fallback", fallback);
    }
};

// Carries one member for each kind of field the loader reads: numbers, an enum, vectors, colours,
// references to parts, to templates and to assets, lists of records and of strings, and a signal.
class Walker : public Component {
    YOINK_COMPONENT(Walker)
public:
    // The default matters: a file with an unreadable speed must leave it at 1.
    float speed = 1;
    int hits = 0;
    Mode mode = Mode::Walk;
    Vec3 offset{0, 0, 0};
    Color tint;
    Quat turn{1, 0, 0, 0};
    Ref<Transform> hand;
    Ref<Walker> buddy;
    Ref<SceneObject> bullet;
    std::vector<Skin> skins;
    std::vector<std::string> names;
    AssetRef<Material> material;
    Signal onDie;
    void fields(FieldList& f) override {
        f("speed", speed);
        f("hits", hits);
        f("mode", mode);
        f("offset", offset);
        f("tint", tint);
        f("turn", turn);
        f("hand", hand);
        f("buddy", buddy);
        f("bullet", bullet);
        f("skins", skins);
        f("names", names);
        f("material", material);
        f("onDie", onDie);
    }
    void operations(OperationList& ops) override {
        // Raises a field that files can set too, so a test sees a listener's call as one more than
        // the number loaded.
        ops("Count", [this] { ++hits; });
    }
};

class LoaderTest : public WorldTest {
protected:
    ComponentRegistry registry;
    // Declared after the registry it is built with, so the registry is constructed first and
    // destroyed last.
    DataLoader loader{world, registry};
    void SetUp() override {
        // The names the files below use are the project's, as a game declares them.
        ASSERT_TRUE(
            declareTagsAndLayers(R"({"tags": ["CanGrab", "Player"], "layers": {"Enemy": 8}})", "project.json").empty());
        // Registration has to come before a load, since files name component and asset types by
        // text alone.
        registry.add<Walker>();
        registry.addAsset<Theme>();
        // Gives the string "red" in a file something to refer to.
        world.assets().add("red", std::make_shared<Material>(Material{{1, 0, 0, 1}}));
    }
};

// Uses a tag and a layer declared in the fixture. Tests load it ahead of data that holds
// {"template": "Bullet"}, so the name can be resolved.
constexpr const char* kBullet =
    R"({"template": "Bullet", "root": {"name": "Bullet", "tag": "CanGrab", "layer": "Enemy"}})";
// References come in several forms: "Arm/Hand" is a path below the root, while "buddy" and "me"
// are ids. Both targets of the root's Walker stand further down in the text, so references can be
// resolved only once the whole tree exists. What one yields depends on the field: "hand" takes the
// object's transform, "buddy" its Walker.
constexpr const char* kEnemy = R"({
  "template": "Enemy",
  "root": {
    "name": "Enemy", "id": "me",
    "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
    "components": [{
      "type": "Walker", "speed": 4.5, "hits": 2, "mode": "Run", "offset": [0, 1, 0], "tint": "#ff000080",
      "turn": [0, 0, 0, 1], "hand": {"object": "Arm/Hand"}, "buddy": {"object": "buddy"},
      "bullet": {"template": "Bullet"}, "skins": [{"id": "gold", "unlockLevel": 3}], "names": ["a", "b"],
      "material": "red", "onDie": [{"object": "buddy", "op": "Count"}, {"object": "me", "component": "Walker", "op": "Count"}]
    }],
    "children": [
      {"name": "Arm", "children": [{"name": "Hand", "active": false}]},
      {"name": "Buddy", "id": "buddy", "components": [{"type": "Walker", "enabled": false}]}
    ]
  }
})";

TEST_F(LoaderTest, TemplateWithEveryKindOfField) {
    ASSERT_TRUE(loader.loadTemplateText(kBullet, "bullet.json"));
    ASSERT_TRUE(loader.loadTemplateText(kEnemy, "enemy.json")) << ::testing::PrintToString(loader.errors());
    SceneObject* t = world.findTemplate("Enemy");
    ASSERT_NE(t, nullptr);
    // Checks are made on a copy, so they cover the loaded fields and their remapping together.
    auto& copy = world.instantiate(*t);
    auto* w = copy.getComponent<Walker>();
    ASSERT_NE(w, nullptr);
    EXPECT_FLOAT_EQ(w->speed, 4.5f);
    EXPECT_EQ(w->hits, 2);
    EXPECT_EQ(w->mode, Mode::Run);
    // The last two hex digits are the alpha: 0x80 is 128, out of 255.
    EXPECT_FLOAT_EQ(w->tint.a, 128 / 255.0f);
    EXPECT_EQ(w->hand.get(), &copy.findChild("Arm/Hand")->transform());
    EXPECT_EQ(w->buddy.get(), copy.findChild("Buddy")->getComponent<Walker>());
    // The disabled state comes from the file; this same component still answers the signal below.
    EXPECT_FALSE(w->buddy->enabled());
    // The bullet is a template of its own and no part of the enemy, so the copy refers to the
    // template itself.
    EXPECT_EQ(w->bullet.get(), world.findTemplate("Bullet"));
    EXPECT_EQ(w->bullet->layer(), 8);
    ASSERT_EQ(w->skins.size(), 1u);
    EXPECT_EQ(w->skins[0].unlockLevel, 3);
    EXPECT_EQ(w->names, (std::vector<std::string>{"a", "b"}));
    EXPECT_FLOAT_EQ(w->material->color.r, 1);
    EXPECT_FLOAT_EQ(copy.transform().position().z, 3);
    // The rotation in the file is in degrees about x, y and z. A turn of 90 about y carries
    // forward onto the x axis, within rounding.
    EXPECT_NEAR((copy.transform().rotation() * vec3::forward).x, 1, 1e-5);
    EXPECT_FALSE(copy.findChild("Arm/Hand")->activeSelf());
    // Two listeners are bound. The first names just an object and an operation, the second the
    // component as well; they raise the buddy's hits from 0 to 1 and this Walker's from 2 to 3.
    w->onDie.invoke();
    EXPECT_EQ(w->buddy->hits, 1);
    EXPECT_EQ(w->hits, 3);
}

// One faulty file and the start of the message it must give. The label becomes part of the test's
// name, so it has to be unique and made of letters, digits or underscores.
struct BadCase {
    const char* label;
    const char* json;
    const char* expectedError;
};

class BadFileTest : public LoaderTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadFileTest, ReportsFileObjectAndFieldAndKeepsTheRest) {
    const BadCase& c = GetParam();
    EXPECT_FALSE(loader.loadTemplateText(c.json, "bad.json"));
    // Stops the test here on an empty list, because front() on one is undefined.
    ASSERT_FALSE(loader.errors().empty());
    // Compares just the beginning, so a case can leave off the tail of a message, such as the JSON
    // library's own wording after the error code.
    EXPECT_TRUE(loader.errors().front().starts_with(c.expectedError)) << loader.errors().front();
    // The same message must reach the log too, and just once.
    EXPECT_EQ(logs.count(c.expectedError), 1);
}

// A message names the file, the path of the object and the field, with an index inside lists, as
// in 'Walker.skins[0].id'. An object without a usable name is shown as '(root)', and an unnamed
// instance goes by its template's name. The number cases sit at different limits: 1e999 is too
// large for a double and fails in the parser, 1e308 fits a double but not a float, and 4294967296
// is 2^32, which would become 0 if it were cut to 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadFileTest,
    ::testing::Values(
        BadCase{"UnknownField",
                R"({"template": "T", "root": {"name": "A", "components": [{"type": "Walker", "sped": 1}]}})",
                "bad.json: object 'A': field 'Walker.sped': no such field"},
        BadCase{"WrongType",
                R"({"template": "T", "root": {"name": "A", "components": [{"type": "Walker", "speed": "fast"}]}})",
                "bad.json: object 'A': field 'Walker.speed': expected a number, got \"fast\""},
        BadCase{"UnknownComponent", R"({"template": "T", "root": {"name": "A", "components": [{"type": "Nope"}]}})",
                "bad.json: object 'A': field 'components[0]': unknown component type 'Nope'"},
        BadCase{
            "MissingRefTarget",
            R"({"template": "T", "root": {"name": "A", "children": [{"name": "B", "components": [{"type": "Walker", "hand": {"object": "nobody"}}]}]}})",
            "bad.json: object 'A/B': field 'Walker.hand': no object with id or path 'nobody' in this file"},
        BadCase{
            "RefOfWrongKind",
            R"({"template": "T", "root": {"name": "A", "children": [{"name": "B"}], "components": [{"type": "Walker", "buddy": {"object": "B"}}]}})",
            "bad.json: object 'A': field 'Walker.buddy': 'B' has no Walker"},
        BadCase{"BadEnum",
                R"({"template": "T", "root": {"name": "A", "components": [{"type": "Walker", "mode": "Fly"}]}})",
                "bad.json: object 'A': field 'Walker.mode': expected one of Walk, Run, got \"Fly\""},
        BadCase{"NestedRecord",
                R"({"template": "T", "root": {"name": "A", "components": [{"type": "Walker", "skins": [{"id": 3}]}]}})",
                "bad.json: object 'A': field 'Walker.skins[0].id': expected a string, got 3"},
        BadCase{"UnknownTag", R"({"template": "T", "root": {"name": "A", "tag": "Enemies"}})",
                "bad.json: object 'A': field 'tag': unknown tag \"Enemies\""},
        BadCase{"UnknownLayer", R"({"template": "T", "root": {"name": "A", "layer": "Foes"}})",
                "bad.json: object 'A': field 'layer': unknown layer \"Foes\""},
        BadCase{"LayerAndTreeLayer",
                R"({"template": "T", "root": {"name": "A", "layer": "Enemy", "treeLayer": "Enemy"}})",
                "bad.json: object 'A': field 'treeLayer': an object names either its layer or its tree's layer"},
        BadCase{"UnknownTreeLayer", R"({"template": "T", "root": {"name": "A", "treeLayer": "Foes"}})",
                "bad.json: object 'A': field 'treeLayer': unknown layer \"Foes\""},
        BadCase{
            "FeetWithoutStandHeight", R"({"template": "T", "root": {"name": "A", "transform": {"feet": [0, 0, 0]}}})",
            "bad.json: object 'A': field 'transform.feet': neither the entry nor its template states a standHeight"},
        BadCase{
            "FeetAndPosition",
            R"({"template": "T", "root": {"name": "A", "standHeight": 1, "transform": {"feet": [0, 0, 0], "position": [0, 1, 0]}}})",
            "bad.json: object 'A': field 'transform.feet': give either a position or the feet"},
        BadCase{"FeetNotThreeNumbers",
                R"({"template": "T", "root": {"name": "A", "standHeight": 1, "transform": {"feet": [0, "floor", 0]}}})",
                "bad.json: object 'A': field 'transform.feet': expected [x, floor, z], got [0,\"floor\",0]"},
        BadCase{"StandHeightNotANumber", R"({"template": "T", "root": {"name": "A", "standHeight": "tall"}})",
                "bad.json: object 'A': field 'standHeight': expected a number, got \"tall\""},
        BadCase{"UnknownAsset",
                R"({"template": "T", "root": {"name": "A", "components": [{"type": "Walker", "material": "blue"}]}})",
                "bad.json: object 'A': field 'Walker.material': no asset named 'blue'"},
        BadCase{"UnknownInstance", R"({"template": "T", "root": {"name": "A", "children": [{"instance": "Ghost"}]}})",
                "bad.json: object 'A/Ghost': field 'instance': no template named \"Ghost\""},
        BadCase{"OverrideOfNoChild",
                R"({"templates": [{"template": "Row", "root": {"name": "Row", "children": [{"name": "Label"}]}},
                                  {"template": "T", "root": {"name": "A", "children": [
                                      {"instance": "Row", "override": {"Lable": {"active": false}}}]}}]})",
                "bad.json: object 'A/Row': field 'override.Lable': the copy has no child 'Lable'"},
        BadCase{"OverrideWithoutInstance", R"({"template": "T", "root": {"name": "A", "override": {"B": {}}}})",
                "bad.json: object 'A': field 'override': only an instance can override its children"},
        BadCase{"UnknownOverrideMember",
                R"({"templates": [{"template": "Row", "root": {"name": "Row", "children": [{"name": "Label"}]}},
                                  {"template": "T", "root": {"instance": "Row", "override": {"Label": {"instance": "Row"}}}}]})",
                "bad.json: object 'Row/Label': field 'instance': no such member of an override"},
        BadCase{"NotJson", R"({"template": "T", "root": {"name": )",
                "bad.json: not valid JSON ([json.exception.parse_error.101] parse error at line 1"},
        BadCase{"NumberTooLargeForADouble",
                R"({"template": "T", "root": {"name": "A", "components": [{"type": "Walker", "speed": 1e999}]}})",
                "bad.json: not valid JSON ([json.exception.out_of_range.406]"},
        BadCase{"NumberTooLargeForAFloat",
                R"({"template": "T", "root": {"name": "A", "components": [{"type": "Walker", "speed": 1e308}]}})",
                "bad.json: object 'A': field 'Walker.speed': expected a number a float can hold, got 1e+308"},
        BadCase{"PositionTooLargeForAFloat",
                R"({"template": "T", "root": {"name": "A", "transform": {"position": [1e308, 0, 0]}}})",
                "bad.json: object 'A': field 'transform.position': expected"},
        BadCase{"IntTooLarge",
                R"({"template": "T", "root": {"name": "A", "components": [{"type": "Walker", "hits": 4294967296}]}})",
                "bad.json: object 'A': field 'Walker.hits': expected an integer from -2147483648 to 2147483647"},
        BadCase{"NameNotAString", R"({"template": "T", "root": {"name": [1], "components": [{"type": "Walker"}]}})",
                "bad.json: object '(root)': field 'name': expected a string, got [1]"},
        BadCase{
            "ListenerWithoutOp",
            R"({"template": "T", "root": {"name": "A", "components": [{"type": "Walker", "onDie": [{"object": "A", "op": "Fly"}]}]}})",
            "bad.json: object 'A': field 'Walker.onDie[0]': 'A' has no component with operation 'Fly'"}),
    [](const auto& param) { return std::string(param.param.label); });

// Its field has the same name as the key that normally tells a component's type.
struct Typed : Component {
    YOINK_COMPONENT(Typed)
public:
    int type = 0;
    void fields(FieldList& f) override { f("type", type); }
};

// Each level of children is a level of recursion in the builder.
TEST_F(LoaderTest, ChildrenNestedTooDeepAreAnErrorNotACrash) {
    std::string json = R"({"template": "Deep", "root": )";
    // Far beyond the limit of 128, so that recursion without a limit would be likely to exhaust
    // the stack.
    const int depth = 10000;
    for (int i = 0; i < depth; ++i) json += R"({"name": "N", "children": [)";
    json += "{}";
    // Closes one list and one object for each level opened above; the last brace closes the outer
    // object.
    for (int i = 0; i < depth; ++i) json += "]}";
    json += "}";
    EXPECT_FALSE(loader.loadTemplateText(json, "deep.json"));
    // One message for the whole file, although thousands of levels lie below the limit.
    EXPECT_EQ(logs.count("objects nested deeper than 128"), 1);
}

TEST_F(LoaderTest, ComponentNamesTheTypeWhenAFieldIsCalledType) {
    registry.add<Typed>();
    // With "component" giving the type, "type" is free to be read as an ordinary field and gets
    // the 3.
    EXPECT_TRUE(loader.loadTemplateText(
        R"({"template": "T", "root": {"name": "A", "components": [{"component": "Typed", "type": 3}]}})", "t.json"));
    EXPECT_EQ(world.findTemplate("T")->getComponent<Typed>()->type, 3);
}

TEST_F(LoaderTest, ABadFieldLeavesTheDefaultAndTheRestLoads) {
    // False means that an error was reported, not that nothing was built: the template is looked
    // up right after.
    EXPECT_FALSE(loader.loadTemplateText(
        R"({"template": "T", "root": {"name": "A", "components": [{"type": "Walker", "speed": "x", "hits": 5}]}})",
        "t.json"));
    auto* w = world.findTemplate("T")->getComponent<Walker>();
    EXPECT_FLOAT_EQ(w->speed, 1);
    EXPECT_EQ(w->hits, 5);
}

TEST_F(LoaderTest, InstancesOverrideTheirTemplatesFieldsAndLoadInDependencyOrder) {
    const TempDir tmp("loader");
    // Each file below is written through a temporary stream that is destroyed at the end of its
    // statement, so its text is flushed and closed before the loader reads the folder.
    const auto& dir = tmp.path();
    // "a_level" sorts first but needs "z_enemy".
    std::ofstream(dir / "a_level.json") << R"({"template": "Level", "root": {"name": "Level", "children": [
              {"instance": "Enemy", "name": "Fast", "transform": {"position": [5, 0, 0]},
               "components": [{"type": "Walker", "speed": 9}]}]}})";
    std::ofstream(dir / "z_enemy.json")
        << R"({"template": "Enemy", "root": {"name": "Enemy", "components": [{"type": "Walker", "speed": 2, "hits": 7}]}})";
    // "a_gun" names "z_bullet", which sorts after it and is no instance: still found.
    std::ofstream(dir / "a_gun.json")
        << R"({"template": "Gun", "root": {"name": "Gun", "components": [{"type": "Walker", "bullet": {"template": "Bullet"}}]}})";
    std::ofstream(dir / "z_bullet.json") << R"({"template": "Bullet", "root": {"name": "Bullet"}})";
    // A level file instancing an enemy file that names a bullet file: the copy keeps the reference.
    std::ofstream(dir / "b_level.json")
        << R"({"template": "Arena", "root": {"name": "Arena", "children": [{"instance": "Gun"}]}})";
    // These two templates instance each other, so no order can build either one.
    std::ofstream(dir / "cycle.json")
        << R"({"template": "Loop", "root": {"name": "L", "children": [{"instance": "Loop2"}]}})";
    std::ofstream(dir / "cycle2.json")
        << R"({"template": "Loop2", "root": {"name": "L2", "children": [{"instance": "Loop"}]}})";
    // False because of the cycle alone; the other files of the folder must load all the same.
    EXPECT_FALSE(loader.loadTemplates(dir));
    SceneObject* level = world.findTemplate("Level");
    ASSERT_NE(level, nullptr);
    auto* fast = level->findChild("Fast")->getComponent<Walker>();
    // The level's entry states the speed, 9 in place of 2, and leaves out the hits, which stay at
    // the 7 of the enemy template.
    EXPECT_FLOAT_EQ(fast->speed, 9);
    EXPECT_EQ(fast->hits, 7);
    // The entry's Walker is merged into the one the copy already has instead of being added as a
    // second.
    EXPECT_EQ(level->findChild("Fast")->getComponents<Walker>().size(), 1u);
    EXPECT_EQ(world.findTemplate("Gun")->getComponent<Walker>()->bullet.get(), world.findTemplate("Bullet"));
    EXPECT_EQ(world.findTemplate("Arena")->findChild("Gun")->getComponent<Walker>()->bullet.get(),
              world.findTemplate("Bullet"));
    EXPECT_EQ(world.findTemplate("Loop"), nullptr);
    // One message for each of the two templates in the cycle.
    EXPECT_EQ(logs.count("its instances form a cycle"), 2);
}

TEST_F(LoaderTest, AnInstanceOverridesItsCopysChildrenByPath) {
    // A row template with a nested child that points at its sibling; two rows differ below the root.
    ASSERT_TRUE(loader.loadTemplateText(R"({"templates": [
        {"template": "Row", "root": {"name": "Row", "children": [
            {"name": "Label", "components": [{"type": "Walker", "speed": 1, "hits": 2}]},
            {"name": "Toggle", "components": [{"type": "Walker", "hand": {"object": "Row/Toggle/Knob"}}],
             "children": [{"name": "Knob"}]}]}},
        {"template": "Menu", "root": {"name": "Menu", "children": [
            {"instance": "Row", "name": "Sound",
             "override": {"Label": {"components": [{"type": "Walker", "speed": 5}], "children": [{"name": "Icon"}]},
                          "Toggle": {"name": "SoundToggle", "active": false},
                          "Toggle/Knob": {"tag": "Player", "transform": {"position": [1, 0, 0]}}}},
            {"name": "Panel", "components": [{"type": "Walker", "bullet": {"object": "Sound/SoundToggle/Knob"}}]}]}}]})",
                                        "menu.json"))
        << loader.errors().front();
    // Keys of "override" use the names the template gives: "Toggle/Knob" still finds its child
    // although the entry beside it renames Toggle. References from outside the copy use the new
    // name, as "Sound/SoundToggle/Knob" does. A path may begin with the root's own name, as in
    // "Row/Toggle/Knob", or below it.
    SceneObject* menu = world.findTemplate("Menu");
    SceneObject* label = menu->findChild("Sound/Label");
    ASSERT_NE(label, nullptr);
    EXPECT_FLOAT_EQ(label->getComponent<Walker>()->speed, 5);
    EXPECT_EQ(label->getComponent<Walker>()->hits, 2);  // kept from the template
    // Children listed in an override are added to those the copy has.
    EXPECT_NE(label->findChild("Icon"), nullptr);
    SceneObject* knob = menu->findChild("Sound/SoundToggle/Knob");
    ASSERT_NE(knob, nullptr);
    EXPECT_FALSE(menu->findChild("Sound/SoundToggle")->activeSelf());
    EXPECT_EQ(knob->tag(), "Player");
    EXPECT_FLOAT_EQ(knob->transform().localPosition().x, 1);
    // The copy's own reference follows the copy; the outside one finds the renamed child.
    EXPECT_EQ(menu->findChild("Sound/SoundToggle")->getComponent<Walker>()->hand.get(), &knob->transform());
    // The same kind of field that holds a template elsewhere can hold an object of this tree: the
    // form of the reference in the file decides.
    EXPECT_EQ(menu->findChild("Panel")->getComponent<Walker>()->bullet.get(), knob);
    // The template itself is untouched.
    EXPECT_NE(world.findTemplate("Row")->findChild("Toggle/Knob"), nullptr);
    // Had the override been written into the template and not into the copy, this would read 5.
    EXPECT_FLOAT_EQ(world.findTemplate("Row")->findChild("Label")->getComponent<Walker>()->speed, 1);
}

TEST_F(LoaderTest, ATreeLayerReachesTheEntriesBelowThatNameNone) {
    ASSERT_TRUE(loader.loadTemplateText(R"({"templates": [
        {"template": "Prop", "root": {"name": "Prop", "children": [{"name": "Lid"}]}},
        {"template": "Screen", "root": {"name": "Screen", "treeLayer": "Enemy", "children": [
            {"name": "Panel", "children": [{"name": "Label"}]},
            {"name": "Backdrop", "layer": "Default", "children": [{"name": "Frame"}]},
            {"instance": "Prop", "children": [{"name": "Sticker"}]},
            {"instance": "Prop", "name": "Lamp", "override": {"Lid": {"children": [{"name": "Bulb"}]}}},
            {"name": "World", "treeLayer": "Default", "children": [{"name": "Ground"}]}]}}]})",
                                        "screen.json"))
        << loader.errors().front();
    // Taken by name, so the test does not repeat the number the fixture declares.
    const int enemy = layers::byName("Enemy");
    const SceneObject* screen = world.findTemplate("Screen");
    // Paths start below the screen. Layer 0 is "Default", which is also what an object has when
    // nothing names its layer, as with the parts of Prop.
    const std::pair<const char*, int> expected[] = {
        {"Panel", enemy},
        {"Panel/Label", enemy},  // inherited, at any depth
        {"Backdrop", 0},
        {"Backdrop/Frame", enemy},  // its own layer, not its children's
        {"Prop", 0},
        {"Prop/Lid", 0},  // a copy keeps its template's layers
        {"Prop/Sticker", enemy},
        {"Lamp/Lid/Bulb", enemy},  // children written here inherit
        {"World/Ground", 0},       // a tree layer below replaces the one above
    };
    // A tree layer applies to the object that states it as well as to those below.
    EXPECT_EQ(screen->layer(), enemy);
    for (const auto& [path, layer] : expected) {
        const SceneObject* o = screen->findChild(path);
        ASSERT_NE(o, nullptr) << path;
        EXPECT_EQ(o->layer(), layer) << path;
    }
}

// The height is the floor plus the stand height times the scale: "OnLedge" gets 1.6 + 0.875 =
// 2.475 and "Scaled" 0.875 * 1.2 = 1.05. x and z are taken from the feet as they are. "Big" gives
// no scale in the level, so its template's 1.25 holds and yields 1.09375, while "Tall" replaces
// the inherited stand height by 1.5 and stands at 0.15 + 1.5 = 1.65.
TEST_F(LoaderTest, FeetPlaceACopyItsStandHeightTimesItsScaleAboveTheFloor) {
    ASSERT_TRUE(loader.loadTemplateText(R"({"templates": [
        {"template": "Stander", "root": {"name": "Stander", "standHeight": 0.875}},
        {"template": "Big", "root": {"instance": "Stander", "name": "Big", "transform": {"scale": [1.25, 1.25, 1.25]}}},
        {"template": "Tall", "root": {"instance": "Stander", "name": "Tall", "standHeight": 1.5}},
        {"template": "Level", "root": {"name": "Level", "children": [
            {"instance": "Stander", "name": "OnGround", "transform": {"feet": [1, 0, 10]}},
            {"instance": "Stander", "name": "OnLedge", "transform": {"feet": [-4, 1.6, 14], "rotation": [0, 180, 0]}},
            {"instance": "Stander", "name": "Scaled", "transform": {"feet": [0, 0, 0], "scale": [1.2, 1.2, 1.2]}},
            {"instance": "Big", "name": "Big", "transform": {"feet": [0, 0, 0]}},
            {"instance": "Tall", "name": "Tall", "transform": {"feet": [0, 0.15, 0]}}]}}]})",
                                        "level.json"))
        << loader.errors().front();
    // Each lands on the float a hand-written position of the exact height loads as: the height
    // is worked out from the numbers as written and rounded once (in float arithmetic "Scaled"
    // would come out one ulp above 1.05).
    const struct {
        const char* path;
        Vec3 position;
    } cases[] = {
        {"OnGround", {1, 0.875f, 10}},
        {"OnLedge", {-4, static_cast<float>(2.475), 14}},
        {"Scaled", {0, static_cast<float>(1.05), 0}},
        {"Big", {0, 1.09375f, 0}},  // the template's scale, and its template's stand height
        {"Tall", {0, static_cast<float>(1.65), 0}},
    };
    const SceneObject* level = world.findTemplate("Level");
    // The level's root has no transform of its own in the file, and the positions compared are
    // local to it.
    for (const auto& c : cases) {
        const SceneObject* o = level->findChild(c.path);
        ASSERT_NE(o, nullptr) << c.path;
        // Compared exactly on purpose: a tolerance would hide a height that is one float step off.
        EXPECT_EQ(o->transform().localPosition(), c.position) << c.path;
    }
}

TEST_F(LoaderTest, AssetRecordsNameTemplatesAndEachOtherAcrossFiles) {
    // Loaded before the assets, because the record "Day" names this template as its scenery.
    ASSERT_TRUE(loader.loadTemplateText(kBullet, "bullet.json"));
    const TempDir tmp("assets");
    const auto& dir = tmp.path();
    // "Night" names "Day", which stands in the file that sorts after this one, so the link cannot
    // depend on the order in which files are read.
    std::ofstream(dir / "a.json")
        << R"({"assets": [{"name": "Night", "type": "Theme", "fields": {"top": [0, 0, 1], "fallback": "Day"}}]})";
    std::ofstream(dir / "b.json")
        << R"({"assets": [{"name": "Day", "type": "Theme", "fields": {"scenery": {"template": "Bullet"}}},
                                                    {"name": "Odd", "type": "Mood"}]})";
    // False because of the record "Odd", whose type is not registered; the other records of the
    // same file are kept.
    EXPECT_FALSE(loader.loadAssets(dir));
    auto night = world.assets().find<Theme>("Night");
    ASSERT_TRUE(night);
    EXPECT_FLOAT_EQ(night->top.b, 1);
    // Checked before it is followed: the next line goes from Night through Day to the bullet
    // template.
    ASSERT_TRUE(night->fallback);
    EXPECT_EQ(night->fallback->scenery.get(), world.findTemplate("Bullet"));
    EXPECT_EQ(logs.count("unknown asset type 'Mood'"), 1);
}

TEST_F(LoaderTest, ScenesLoadThroughTheCatalogue) {
    ASSERT_TRUE(loader.loadTemplateText(kBullet, "bullet.json"));
    const TempDir tmp("scene");
    const auto& dir = tmp.path();
    std::ofstream(dir / "main.json") << R"({"scene": "Main", "objects": [
        {"name": "Player", "tag": "Player", "components": [{"type": "Walker", "bullet": {"template": "Bullet"}, "buddy": {"object": "pal"}}]},
        {"name": "Pal", "id": "pal", "components": [{"type": "Walker"}]}]})";
    std::ofstream(dir / "broken.json") << "{ nope";
    world.addScene("Main", loader.sceneBuilder(dir / "main.json"));
    // The broken file is registered like the good one, and its failure is expected when the scene
    // is loaded.
    world.addScene("Broken", loader.sceneBuilder(dir / "broken.json"));
    ASSERT_TRUE(world.loadSceneNow("Main"));
    SceneObject* player = world.findWithTag("Player");
    ASSERT_NE(player, nullptr);
    // Objects of a loaded scene are live, so their components are created during the load, with no
    // frame run; those of a template are not.
    EXPECT_TRUE(player->getComponent<Walker>()->created());
    // "pal" is the id of another top-level object that comes later in the list, so ids reach
    // across all the objects of a scene.
    EXPECT_EQ(player->getComponent<Walker>()->buddy.get(), world.find("Pal")->getComponent<Walker>());
    EXPECT_FALSE(world.loadSceneNow("Broken"));
    // A load that fails must leave the running scene in place, so the new one has to be known good
    // before the old one is given up.
    EXPECT_EQ(world.activeScene().name(), "Main");
}

}  // namespace
}  // namespace yoink::test
