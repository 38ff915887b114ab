/*
 * Checks the asset formatter at three levels: single numbers, whole JSON texts, and the command
 * line tool run on real files. The plain tests call formatText alone, while the FormatDefaults
 * tests also pass it a pruner that drops values equal to a type's defaults. Those defaults come
 * from the small component and record types declared here and added to a registry. A rule tested
 * throughout is that formatting a formatted text changes nothing.
 */
#include "format.h"

#include "defaults.h"
#include "engine/core/component.h"
#include "engine/core/signal.h"
#include "engine/data/component_registry.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "temp_dir.h"

namespace yoink::format_assets {
namespace {

struct NumberCase {
    double in;
    const char* out;
};

TEST(FormatAssets, NumbersAreTheShortestFormOfTheSameFloat) {
    const NumberCase cases[] = {
        {0.11159999999999999, "0.1116"},  // a float leftover
        {0.785398, "0.785398"},           // six digits the float needs stay
        {4.47213595499958, "4.47214"},    // more than six are rounded
        {-26.565, "-26.565"},
        {1.0, "1"},
        {-0.0, "0"},
        {2.0000001, "2"},  // the same float as 2
        {123456.7, "123457"},
        {1e-7, "0.0000001"},  // never an exponent
        {0.1, "0.1"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatNumber(c.in), c.out) << c.in;
}

TEST(FormatAssets, NumberFormattingIsIdempotent) {
    // The fixed seed gives the same 20000 values on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> mantissa(-1, 1);
    std::uniform_int_distribution<int> exponent(-6, 6);
    for (int i = 0; i < 20000; ++i) {
        double v = mantissa(rng) * std::pow(10.0, exponent(rng));
        std::string once = formatNumber(v);
        // Compares texts, not values, because the first pass may round. 4.47213595499958 becomes
        // "4.47214", and that must come back as "4.47214".
        EXPECT_EQ(formatNumber(std::strtod(once.c_str(), nullptr)), once) << v;
    }
}

// Known keys take a fixed order whatever the input's order, with components and children last.
// Unknown keys go between, sorted by name, so alpha comes before zeta. An object that fits stays
// on one line, though a list of components or children is always opened up here.
TEST(FormatAssets, KeysInCanonicalOrderAndShortValuesOnOneLine) {
    auto r = formatText(R"({"root": {"children": [{"name": "Lid", "active": false}],
        "components": [{"size": [1.0, 0.5, 0.25], "isTrigger": true, "type": "BoxCollider"},
                       {"shape": "box", "component": "Disc", "type": "Pie"}],
        "transform": {"scale": [2, 2, 2], "position": [0, 0.30000000000000004, 0]},
        "layer": "Enemy", "tag": "CanGrab", "id": "crate", "name": "Crate", "instance": "Box", "zeta": 1, "alpha": {"object": "x", "component": "C", "op": "Go"}},
        "template": "Crate"})");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.text, R"({
  "template": "Crate",
  "root": {
    "instance": "Box",
    "name": "Crate",
    "id": "crate",
    "tag": "CanGrab",
    "layer": "Enemy",
    "transform": {"position": [0, 0.3, 0], "scale": [2, 2, 2]},
    "alpha": {"object": "x", "component": "C", "op": "Go"},
    "zeta": 1,
    "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [1, 0.5, 0.25]},
      {"component": "Disc", "type": "Pie", "shape": "box"}
    ],
    "children": [
      {"name": "Lid", "active": false}
    ]
  }
}
)");
    EXPECT_EQ(formatText(r.text).text, r.text);
}

// The label holds 80 letters and the path 40 numbers, from 0 to 429, so neither fits on a line
// with its key.
TEST(FormatAssets, LongValuesBreakAndLongNumberListsFillTheirLines) {
    std::string points = "[";
    for (int i = 0; i < 40; ++i) points += (i ? ", " : "") + std::to_string(i * 11);
    points += "]";
    auto r = formatText(R"({"path": )" + points + R"(, "label": {"text": ")" + std::string(80, 'a') + R"("}})");
    ASSERT_TRUE(r.ok) << r.error;
    std::istringstream lines(r.text);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        EXPECT_LE(line.size(), kWidth) << line;
        ++count;
    }
    // The outer braces take two lines and the opened label three. The path takes the other four:
    // two for its brackets and two for its numbers.
    EXPECT_EQ(count, 9);  // {, label: {, text, }, path: [, three lines of numbers, ], }
    EXPECT_NE(r.text.find("\n    0, 11, 22, "), std::string::npos) << r.text;
    EXPECT_EQ(formatText(r.text).text, r.text);
}

TEST(FormatAssets, BadInputIsAnErrorThatSaysWhere) {
    auto bad = formatText("{\"a\": [1, 2,\n  }");
    EXPECT_FALSE(bad.ok);
    EXPECT_NE(bad.error.find("not valid JSON"), std::string::npos) << bad.error;
    EXPECT_NE(bad.error.find("line 2"), std::string::npos) << bad.error;
    auto dup = formatText(R"({"a": {"x": 1, "x": 2}})");
    EXPECT_FALSE(dup.ok);
    EXPECT_EQ(dup.error, "duplicate key \"x\"");
}

// What the pruner reads defaults from: a component and a record type as a game declares them.
struct Part {
    Ref<SceneObject> bone;
    Vec3 offset{0, 0, 0};
    void fields(FieldList& f) {
        f("bone", bone);
        f("offset", offset);
    }
};

// A record nested in Walker, used to show that pruning works inside a value: a mesh with the
// default shape and a new size keeps only its size.
struct Shape {
    std::string shape = "box";
    Vec3 size{1, 1, 1};
    void fields(FieldList& f) {
        f("shape", shape);
        f("size", size);
    }
};

// Has fields of many kinds, from numbers, rotations and colours to references, signals, records
// and lists, so that each kind is compared with its default. The names given in fields() are the
// JSON keys.
class Walker : public Component {
    YOINK_COMPONENT(Walker)
public:
    float speed = 1;
    // The identity rotation, which the JSON writes as the angles [0, 0, 0].
    Quat turn{1, 0, 0, 0};
    Color tint;
    Ref<SceneObject> target;
    Signal onDie;
    Shape mesh;
    std::vector<Part> parts;
    void fields(FieldList& f) override {
        f("speed", speed);
        f("turn", turn);
        f("tint", tint);
        f("target", target);
        f("onDie", onDie);
        f("mesh", mesh);
        f("parts", parts);
    }
};

// An asset record type, matched to JSON entries by the "Theme" in their type key.
struct Theme {
    static constexpr std::string_view kAssetType = "Theme";
    float fog = 0.5f;
    std::string title;
    void fields(FieldList& f) {
        f("fog", fog);
        f("title", title);
    }
};

class FormatDefaults : public ::testing::Test {
protected:
    // Both members exist before this body runs, so the pruner is handed the registry before these
    // two types are added and has to look them up later.
    FormatDefaults() {
        registry.add<Walker>();
        registry.addAsset<Theme>();
    }
    std::string format(std::string_view json) {
        // std::cref passes the fixture's own pruner instead of a copy.
        auto r = formatText(json, std::cref(prune));
        EXPECT_TRUE(r.ok) << r.error;
        EXPECT_EQ(formatText(r.text, std::cref(prune)).text, r.text);  // and again changes nothing
        return r.text;
    }
    // Must stay declared above prune, which is built from it.
    ComponentRegistry registry;
    DefaultsPruner prune{registry};
};

// The first Walker loses every field that equals its default, and the parts lose their zero
// offsets. The second Walker on the same object keeps its speed of 1 although that is the default,
// and Walker2 keeps its own because no such type is registered. In B, the text "fast" is not a
// number and stays as written. Its position stays too, while the default scale and the empty
// children list go.
TEST_F(FormatDefaults, AnObjectBuiltHereLosesWhatItsTypesStartWith) {
    EXPECT_EQ(format(R"({"template": "T", "root": {"name": "A", "tag": "Untagged", "layer": "Default", "active": true,
        "transform": {"position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1]},
        "components": [
          {"type": "Walker", "enabled": true, "speed": 1, "turn": [0, 0, 0], "tint": "#ffffff", "target": null,
           "onDie": [], "mesh": {"shape": "box", "size": [2, 1, 1]},
           "parts": [{"bone": {"object": "A"}, "offset": [0, 0, 0]}, {"offset": [0, 1, 0]}]},
          {"type": "Walker", "speed": 1},
          {"type": "Walker2", "speed": 1}],
        "children": [{"name": "B", "transform": {"position": [0, 2, 0], "scale": [1, 1, 1]},
                      "components": [{"type": "Walker", "speed": "fast", "turn": [0, 90, 0]}], "children": []}]}})"),
              R"({
  "template": "T",
  "root": {
    "name": "A",
    "components": [
      {
        "type": "Walker",
        "mesh": {"size": [2, 1, 1]},
        "parts": [{"bone": {"object": "A"}}, {"offset": [0, 1, 0]}]
      },
      {"type": "Walker", "speed": 1},
      {"type": "Walker2", "speed": 1}
    ],
    "children": [
      {
        "name": "B",
        "transform": {"position": [0, 2, 0]},
        "components": [{"type": "Walker", "speed": "fast", "turn": [0, 90, 0]}]
      }
    ]
  }
}
)");
}

// An instance starts from its template, whose values may differ from the type's, so Prop keeps
// even a default layer, position and speed. Bulb is new beneath it and loses its default layer.
// Under Screen's tree layer UI, Label and Sticker drop their repeated UI and Nested drops its
// repeated treeLayer. Backdrop keeps Default because it differs, and Glyph, which sets both keys,
// keeps both.
TEST_F(FormatDefaults, ACopyKeepsItsValuesAndATreeLayerIsNotRepeatedBelowIt) {
    EXPECT_EQ(format(R"({"scene": "S", "objects": [
        {"instance": "Prop", "layer": "Default", "active": true, "transform": {"position": [0, 0, 0]},
         "components": [{"type": "Walker", "speed": 1}],
         "override": {"Lid": {"layer": "Default", "children": [{"name": "Bulb", "layer": "Default"}]}}},
        {"name": "Screen", "treeLayer": "UI", "children": [
          {"name": "Label", "layer": "UI", "children": [{"name": "Glyph", "layer": "UI", "treeLayer": "UI"}]},
          {"name": "Backdrop", "layer": "Default"},
          {"name": "Nested", "treeLayer": "UI"},
          {"instance": "Prop", "layer": "UI", "children": [{"name": "Sticker", "layer": "UI"}]}]}]})"),
              R"({
  "scene": "S",
  "objects": [
    {
      "instance": "Prop",
      "layer": "Default",
      "active": true,
      "transform": {"position": [0, 0, 0]},
      "components": [{"type": "Walker", "speed": 1}],
      "override": {
        "Lid": {
          "layer": "Default",
          "children": [
            {"name": "Bulb"}
          ]
        }
      }
    },
    {
      "name": "Screen",
      "treeLayer": "UI",
      "children": [
        {
          "name": "Label",
          "children": [
            {"name": "Glyph", "layer": "UI", "treeLayer": "UI"}
          ]
        },
        {"name": "Backdrop", "layer": "Default"},
        {"name": "Nested"},
        {
          "instance": "Prop",
          "layer": "UI",
          "children": [
            {"name": "Sticker"}
          ]
        }
      ]
    }
  ]
}
)");
}

// Both Theme records lose a fog of 0.5, and Day is left with an empty fields object, which is
// still written. Mood is not registered, so there is nothing to compare with and its fog stays.
TEST_F(FormatDefaults, ARecordLosesTheFieldsABlankRecordHas) {
    EXPECT_EQ(format(R"({"assets": [{"name": "Night", "type": "Theme", "fields": {"fog": 0.5, "title": "Night"}},
                                    {"name": "Day", "type": "Theme", "fields": {"fog": 0.5}},
                                    {"name": "Odd", "type": "Mood", "fields": {"fog": 0.5}}]})"),
              R"({
  "assets": [
    {"type": "Theme", "name": "Night", "fields": {"title": "Night"}},
    {"type": "Theme", "name": "Day", "fields": {}},
    {"type": "Mood", "name": "Odd", "fields": {"fog": 0.5}}
  ]
}
)");
}

// Returns the whole file with its line ends, so the comparisons below also notice a final newline.
std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(FormatAssets, TheToolRewritesFilesInPlaceAndLeavesBrokenOnesAlone) {
    const test::TempDir tmp("format");
    const auto& dir = tmp.path();
    std::filesystem::create_directories(dir / "sub");
    const std::string broken = "{\"name\": \"Oops\",,}";
    // Each temporary stream closes at the end of its statement, so the files are complete before
    // the tool starts. One sits in a subfolder to show that the tool searches below the folder it
    // is given.
    std::ofstream(dir / "sub" / "a.json") << R"({"name": "A", "id": "a"})";
    std::ofstream(dir / "b.json") << broken;
    const std::string tool = FORMAT_ASSETS_EXE;
    const std::string quiet = " >/dev/null 2>&1";
    EXPECT_NE(std::system((tool + " --check " + dir.string() + quiet).c_str()), 0);
    EXPECT_EQ(slurp(dir / "sub" / "a.json"), R"({"name": "A", "id": "a"})");  // --check writes nothing
    // One broken file makes the exit status nonzero but does not stop the good one from being
    // rewritten.
    EXPECT_NE(std::system((tool + " " + dir.string() + quiet).c_str()), 0);   // b.json fails the run
    EXPECT_EQ(slurp(dir / "sub" / "a.json"), "{\"name\": \"A\", \"id\": \"a\"}\n");
    EXPECT_EQ(slurp(dir / "b.json"), broken);
    // With the broken file gone, only the rewritten a.json is left, so --check now has nothing to
    // report and returns 0.
    std::filesystem::remove(dir / "b.json");
    EXPECT_EQ(std::system((tool + " --check " + dir.string() + quiet).c_str()), 0);
}

}  // namespace
}  // namespace yoink::format_assets
