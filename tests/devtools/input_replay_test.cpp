#include "devtools/input_replay.h"

#include <filesystem>
#include <fstream>

#include "temp_dir.h"
#include "world_fixture.h"

namespace yoink::test {
namespace {

using Mode = InputReplay::Mode;
using Cycle = InputReplay::UpdateFunction;

class InputReplayTest : public WorldTest {
protected:
    TempDir dir{"input-replay"};
    std::string file = (dir / "input.json").string();
    // A tool set up in the data to start at its begin (the next frame).
    InputReplay& tool(Mode mode, Cycle cycle = Cycle::Frame) {
        auto& r = world.createObject("Replay").addComponent<InputReplay>();
        r.active = true;
        r.mode = mode;
        r.UpdateCycle = cycle;
        r.FilePath = file;
        return r;
    }
    int lineCount() const {
        std::ifstream in(file);
        int n = 0;
        for (std::string l; std::getline(in, l);) ++n;
        return n;
    }
    void writeRecords(const std::vector<InputSequence>& records) {
        std::ofstream out(file);
        for (const auto& r : records) out << toRecordLine(r) << "\n";
    }
};

TEST_F(InputReplayTest, AHeldPressIsRecordedAsTwoLinesAndPlaysBackAsHeld) {
    InputReplay& rec = tool(Mode::Record);
    frame();  // begins: configured and recording
    EXPECT_TRUE(rec.active);
    world.input().mouseDown(0);
    frames(3);  // pressed, held, held
    world.input().mouseUp(0);
    frames(2);
    rec.Stop();
    EXPECT_EQ(lineCount(), 2);
    world.destroyImmediate(rec.object());

    InputReplay& play = tool(Mode::PlayBack);
    std::vector<std::array<bool, 3>> tool, game;  // button down as the tool and the game see it, and held
    for (int i = 0; i < 6; ++i) {
        frame();
        tool.push_back({play.GetMouseButtonDown(0), play.GetMouseButton(0), play.GetMouseButtonUp(0)});
        game.push_back(
            {world.input().getMouseButtonDown(0), world.input().getMouseButton(0), world.input().getMouseButtonUp(0)});
    }
    // The tool keeps a record's events in force until the next one (the last one ends the
    // playback: the live input answers again); the game sees each event once.
    using F = std::array<bool, 3>;
    EXPECT_EQ(tool, (std::vector<F>{{false, false, false},
                                    {true, true, false},
                                    {true, true, false},
                                    {true, true, false},
                                    {false, false, true},
                                    {false, false, false}}));
    EXPECT_EQ(game, (std::vector<F>{{false, false, false},
                                    {true, true, false},
                                    {false, true, false},
                                    {false, true, false},
                                    {false, false, true},
                                    {false, false, false}}));
    EXPECT_TRUE(logs.has("InputPlayback: EndOfFile"));
    EXPECT_FALSE(play.active);
}

TEST_F(InputReplayTest, PlaybackEndsOnTheFirstTickAtOrAfterTheLastTime) {
    std::vector<InputSequence> records(2);
    records[0].t = 0;
    records[1].t = 0.1f;
    records[1].gK = {key::Space};
    writeRecords(records);
    InputReplay& play = tool(Mode::PlayBack);
    frame();                              // begins at t = 0.02: playback time 0 from here
    for (int i = 0; i < 4; ++i) frame();  // ticks at 0.02 .. 0.08
    EXPECT_TRUE(play.active);
    EXPECT_FALSE(play.GetKey(key::Space));
    frame();  // 0.1: the last record is current, the end found, the tool stopped, the game fed
    EXPECT_FALSE(play.active);
    EXPECT_TRUE(logs.has("InputPlayback: EndOfFile"));
    EXPECT_TRUE(world.input().getKeyDown(key::Space));
    EXPECT_TRUE(play.GetKey(key::Space) == world.input().getKey(key::Space));  // back to the live input
}

TEST_F(InputReplayTest, BothCyclesPlayOnFramesAndOnSteps) {
    std::vector<InputSequence> records(6);
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i].t = 0;
        records[i].vA = {static_cast<float>(i)};
    }
    auto current = [&](Cycle c, int n) {
        writeRecords(records);
        InputReplay& play = tool(Mode::PlayBack, c);
        play.AxisList = {"Horizontal"};
        frames(n + 1);
        float v = play.GetAxis("Horizontal");
        world.destroyImmediate(play.object());
        return v;
    };
    // One frame of 0.02 s runs one physics step; the frames after the begin take one record
    // each, two with Both. (The begin's own frame plays only its step.)
    EXPECT_EQ(current(Cycle::Frame, 2), 1.0f);
    EXPECT_EQ(current(Cycle::PhysicsStep, 2), 2.0f);
    EXPECT_EQ(current(Cycle::Both, 2), 4.0f);
}

TEST_F(InputReplayTest, AFileThatCannotBeUsedLeavesTheToolStoppedOnTheLiveInput) {
    struct Case {
        Mode mode;
        std::string path, text, log;
    };
    const std::string missing = (dir / "none.json").string(), empty = (dir / "empty.json").string(),
                      bad = (dir / "bad.json").string(), unwritable = (dir / "no" / "dir.json").string();
    std::ofstream(empty).close();
    std::ofstream(bad) << "{\"t\": 0}\n";
    for (const Case& c :
         {Case{Mode::PlayBack, missing, "", "InputReplay: StreamReader(" + missing + "), file not found ?"},
          Case{Mode::PlayBack, empty, "", "InputReplay: empty file"},
          Case{Mode::PlayBack, bad, "", "InputReplay: " + bad + ": line 1: 'gK' is missing"},
          Case{Mode::Record, unwritable, "", "InputReplay: StreamWriter(" + unwritable + "), file not found ?"}}) {
        InputReplay& r = tool(c.mode);
        r.FilePath = c.path;
        world.input().keyDown(key::Space);
        frame();
        EXPECT_TRUE(logs.has(log::Level::Error, c.log)) << c.log;
        EXPECT_FALSE(r.active);
        EXPECT_TRUE(r.GetKey(key::Space));
        EXPECT_EQ(world.input().tap(), nullptr);
        world.input().keyUp(key::Space);
        world.destroyImmediate(r.object());
        frame();
    }
}

}  // namespace
}  // namespace yoink::test
