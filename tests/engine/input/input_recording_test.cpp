/*
 * Checks recording of per-frame input to a text file, one JSON record per line, and playing it
 * back. The recording tests attach a recorder to an Input as its tap, move a hand-driven clock,
 * fold frames with beginFrame, then close the recorder and inspect the lines. The playback tests
 * either tick a playback directly or attach it as the tap of a second Input and compare what both
 * Inputs report. The parameterized cases feed damaged files to the reader and the playback and
 * expect an exact error message with a line number.
 */
#include "engine/input/input_recording.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "temp_dir.h"

namespace yoink::test {
namespace {

// GoogleTest builds a new fixture object for each test, so the directory member is not shared
// between tests and they can reuse the same file names.
class RecordingTest : public ::testing::Test {
protected:
    TempDir dir{"rec"};
    std::string path(const char* name) const { return (dir / name).string(); }
    static std::vector<std::string> lines(const std::string& file) {
        std::ifstream in(file);
        std::vector<std::string> out;
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the caller reads it. Binary mode keeps "\n" as one byte on every platform.
    void write(const std::string& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

    // Records `frames` folds of `in`, calling `feed(i)` before each; ticks at 0.1 s a frame.
    std::vector<std::string> recordFrames(Input& in, InputRecorder& rec, int frames,
                                          const std::function<void(int)>& feed) {
        // The recorder's clock reads this local by reference, so changing t sets the time of the
        // next fold. No frame may be folded through the recorder's clock after this function
        // returns.
        float t = 0;
        rec.frameClock = [&t] { return t; };
        in.setTap(&rec);
        for (int i = 0; i < frames; ++i) {
            // Time is computed from the index instead of summed, so frame 4 is exactly 0.1f * 4,
            // the value the tests compare with.
            t = 0.1f * static_cast<float>(i);
            if (feed) feed(i);
            in.beginFrame();
        }
        // The order matters: the tap is detached while t is still alive, and the recorder is
        // closed before its file is read. The result comes from in.json, so callers must have
        // opened the recorder on that name.
        in.setTap(nullptr);
        rec.close();
        return lines(path("in.json"));
    }
};

TEST_F(RecordingTest, OnlyChangesAreWrittenWithTheirEvents) {
    Input in;
    InputRecorder rec;
    ASSERT_TRUE(rec.open(path("in.json")));
    // Frame 1 presses with a still pointer, frames 2 and 3 hold, frame 4 releases, 5 and 6 idle.
    auto out = recordFrames(in, rec, 6, [&](int i) {
        if (i == 1) in.mouseDown(0);
        if (i == 4) in.mouseUp(0);
    });
    // Six frames give two lines, for the press in frame 1 and the release in frame 4. The press
    // event being over in frame 2, or the release event in frame 5, is not a change that earns a
    // line of its own.
    ASSERT_EQ(out.size(), 2u);
    InputSequence down, up;
    std::string error;
    ASSERT_TRUE(parseRecordLine(out[0], down, error)) << error;
    ASSERT_TRUE(parseRecordLine(out[1], up, error)) << error;
    EXPECT_FLOAT_EQ(down.t, 0.1f);
    EXPECT_EQ(down.gK, std::vector<int>{key::Mouse0});
    EXPECT_EQ(down.gKD, std::vector<int>{key::Mouse0});
    EXPECT_FLOAT_EQ(up.t, 0.4f);
    EXPECT_TRUE(up.gK.empty());
    EXPECT_EQ(up.gKU, std::vector<int>{key::Mouse0});
    // Keys in the documented order, every one present.
    EXPECT_EQ(out[0].rfind("{\"t\":", 0), 0u);
    // The quotes are part of each search text, so "gK" cannot be satisfied by finding "gKD" or
    // "gKU".
    for (const char* k :
         {"\"gK\"", "\"gKD\"", "\"gKU\"", "\"mP\"", "\"mWP\"", "\"mSD\"", "\"vB\"", "\"vBD\"", "\"vBU\"", "\"vA\""})
        EXPECT_NE(out[0].find(k), std::string::npos) << k;
    EXPECT_LT(out[0].find("\"gKU\""), out[0].find("\"mP\""));
    EXPECT_LT(out[0].find("\"vBU\""), out[0].find("\"vA\""));
}

TEST_F(RecordingTest, AStillSessionWritesNothingAndTheEndMarkIsTheLastTick) {
    Input in;
    InputRecorder rec;
    ASSERT_TRUE(rec.open(path("in.json")));
    // The empty function means no input is fed; recordFrames tests it before calling, since
    // calling an empty std::function throws.
    EXPECT_TRUE(recordFrames(in, rec, 5, {}).empty());  // the same as an empty record

    InputRecorder marked;
    ASSERT_TRUE(marked.open(path("in.json")));
    float t = 0;
    marked.frameClock = [&t] { return t; };
    in.setTap(&marked);
    // The comma makes both the clock step and the fold the loop body. The last fold happens at 0.1
    // * 4 = 0.4 s.
    for (int i = 0; i < 5; ++i) t = 0.1f * static_cast<float>(i), in.beginFrame();
    in.setTap(nullptr);
    // Passing true asks for an end mark, so the otherwise empty file gets one line, stamped 0.4.
    // The plain close above left no line at all.
    marked.close(true);
    auto out = lines(path("in.json"));
    ASSERT_EQ(out.size(), 1u);
    InputSequence last;
    std::string error;
    ASSERT_TRUE(parseRecordLine(out[0], last, error));
    EXPECT_FLOAT_EQ(last.t, 0.4f);
}

TEST_F(RecordingTest, StartingARecordingReplacesTheFile) {
    write(path("in.json"), "old line\nold line\nold line\n");
    Input in;
    InputRecorder rec;
    ASSERT_TRUE(rec.open(path("in.json")));
    auto out = recordFrames(in, rec, 2, [&](int i) {
        if (i == 0) in.keyDown(key::Space);
    });
    // One line, from the press in frame 0, shows that the three old lines are gone and that
    // holding the key in frame 1 adds nothing.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NE(out[0].find("\"gK\":[32]"), std::string::npos);
    // Opening fails when the parent directories do not exist; they are not created.
    EXPECT_FALSE(rec.open((dir / "no" / "such" / "dir.json").string()));
}

TEST_F(RecordingTest, NamedAxesAndButtonsAreRecordedInListOrder) {
    Input in;
    InputRecorder rec;
    // The names are set before open and before the first fold, so every tick of this recording
    // samples them.
    rec.axes = {"Horizontal"};
    rec.buttons = {"Jump", "Fire1"};
    ASSERT_TRUE(rec.open(path("in.json")));
    auto out = recordFrames(in, rec, 3, [&](int i) {
        if (i == 1) in.keyDown(key::RightArrow), in.keyDown(key::Space), in.keyDown(key::LeftControl);
    });
    ASSERT_EQ(out.size(), 2u);  // the first tick differs from an empty record by its one axis value
    InputSequence s;
    std::string error;
    ASSERT_TRUE(parseRecordLine(out[1], s, error));
    // The axis is expected at its full 1.0 in the very frame the key goes down, with no ramp
    // towards it.
    EXPECT_EQ(s.vA, std::vector<float>{1.0f});
    EXPECT_EQ(s.vB, (std::vector<std::string>{"Jump", "Fire1"}));
    EXPECT_EQ(s.vBD, (std::vector<std::string>{"Jump", "Fire1"}));
}

TEST_F(RecordingTest, PlaybackTakesARecordWhenItsTimeHasComeOneATick) {
    std::vector<InputSequence> records(3);
    records[0].t = 0, records[1].t = 0.5f, records[2].t = 0.6f;
    records[1].gK = {key::Mouse0};
    InputPlayback play;
    int ends = 0;
    play.onEnd = [&ends] { ++ends; };
    ASSERT_TRUE(play.open(records));
    EXPECT_TRUE(play.tick(0));
    EXPECT_FALSE(play.tick(0.49f));
    // A late tick must not jump to the newest due record, or the keys held in the 0.5 record would
    // never be seen. The 0.6 record waits for the next call, even though that call passes the same
    // time.
    EXPECT_TRUE(play.tick(0.7f));  // due: 0.5 and 0.6; only the first is taken
    EXPECT_EQ(play.current().gK, std::vector<int>{key::Mouse0});
    EXPECT_TRUE(play.playing());
    EXPECT_TRUE(play.tick(0.7f));
    EXPECT_FLOAT_EQ(play.current().t, 0.6f);
    // Playing ends as soon as the last record is taken, not one tick later, and onEnd has run once
    // by then.
    EXPECT_FALSE(play.playing());
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(play.tick(1.0f));

    InputPlayback empty;
    EXPECT_FALSE(empty.open(std::vector<InputSequence>{}));
    EXPECT_EQ(empty.error(), "empty file");
}

// A driving playback gives the Input the recorded state, pointer before press, whatever the
// window feeds meanwhile; a touch simulated from the mouse begins where the press was.
TEST_F(RecordingTest, ADrivingPlaybackReproducesTheRecordedInput) {
    Input live;
    live.simulateTouchesWithMouse = true;
    InputRecorder rec;
    ASSERT_TRUE(rec.open(path("in.json")));
    // One entry per frame: button 0 held, pressed and released, the pointer, and the x of a touch
    // that began in this frame, or -1 when none did.
    std::vector<std::tuple<bool, bool, bool, Vec3, int>> seen;
    auto sample = [&](const Input& in) {
        seen.emplace_back(in.getMouseButton(0), in.getMouseButtonDown(0), in.getMouseButtonUp(0), in.mousePosition(),
                          in.touchCount() > 0 && in.getTouch(0).phase == TouchPhase::Began
                              ? static_cast<int>(in.getTouch(0).position.x)
                              : -1);
    };
    float t = 0;
    rec.frameClock = [&t] { return t; };
    live.setTap(&rec);
    auto feed = [](Input& in, int i) {
        // The pointer moves before the button goes down within the same frame, so the press
        // belongs to 100, 50 and not to the earlier position.
        if (i == 1) in.moveMouse({100, 50}), in.mouseDown(0);
        if (i == 3) in.moveMouse({140, 60});
        if (i == 5) in.mouseUp(0);
        if (i == 6) in.moveMouse({10, 10}), in.keyDown(key::Q);
    };
    for (int i = 0; i < 8; ++i) {
        t = 0.1f * static_cast<float>(i);
        feed(live, i);
        live.beginFrame();
        sample(live);
    }
    live.setTap(nullptr);
    rec.close(true);
    // The lambda keeps appending to seen, so the live samples are copied out and the vector is
    // emptied before the replay fills it again.
    auto recorded = seen;
    seen.clear();

    RecordingFile file = readRecording(path("in.json"));
    ASSERT_TRUE(file.ok()) << file.error;
    Input replayed;
    replayed.simulateTouchesWithMouse = true;
    InputPlayback play;
    ASSERT_TRUE(play.open(file.records));
    play.frameClock = [&t] { return t; };
    replayed.setTap(&play);
    for (int i = 0; i < 8; ++i) {
        // The same expression as in the live loop gives the same tick times. A drifting clock
        // could make a record due a frame late and shift the samples.
        t = 0.1f * static_cast<float>(i);
        replayed.keyDown(key::Escape);  // the device is not listened to while the recording drives
        replayed.beginFrame();
        sample(replayed);
    }
    EXPECT_EQ(seen, recorded);
    EXPECT_FALSE(play.playing());
}

// The label becomes part of the test name, so it must be unique and hold only characters
// GoogleTest accepts there. The error is the full expected message, not a fragment.
struct BadFile {
    const char* label;
    std::string text;
    const char* error;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from RecordingTest.
class MalformedRecordingTest : public RecordingTest, public ::testing::WithParamInterface<BadFile> {};

// A valid record without a line end, so each case decides where its lines break.
const std::string kGood =
    R"({"t":0,"gK":[],"gKD":[],"gKU":[],"mP":{"x":0,"y":0,"z":0},"mWP":{"x":0,"y":0,"z":0},"mSD":{"x":0,"y":0},"vB":[],"vBD":[],"vBU":[],"vA":[]})";
// Replaces the first match in kGood. The text to replace must occur there: otherwise find returns
// npos and replace throws std::out_of_range.
std::string with(const std::string& from, const std::string& to) {
    std::string s = kGood;
    s.replace(s.find(from), from.size(), to);
    return s;
}

TEST_P(MalformedRecordingTest, NamesTheLineAndWhatIsWrong) {
    const BadFile& c = GetParam();
    write(path("bad.json"), c.text);
    RecordingFile file = readRecording(path("bad.json"));
    EXPECT_EQ(file.error, c.error);
    // Good lines before the bad one are not handed out: NotAnObject has two valid lines and still
    // yields no records.
    EXPECT_TRUE(file.records.empty());
    InputPlayback play;
    EXPECT_FALSE(play.open(path("bad.json")));
    EXPECT_FALSE(play.playing());
}

// Valid lines placed before the damage check the line count. TimeGoesBack uses two records that
// are valid alone, 2 then 1, and fails only by their order. HugeLine exceeds the limit by 10 bytes
// and has no line end, so the limit must also hold for an unterminated last line.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedRecordingTest,
    ::testing::Values(
        BadFile{"NotJson", kGood + "\n{\"t\":1,\n", "line 2: not JSON"},
        BadFile{"NotAnObject", kGood + "\n" + kGood + "\n[1,2]\n", "line 3: not a JSON object"},
        BadFile{"MissingField", with(",\"vA\":[]", "") + "\n", "line 1: 'vA' is missing"},
        BadFile{"TimeIsText", kGood + "\n" + with("\"t\":0", "\"t\":\"soon\"") + "\n", "line 2: 't' must be a number"},
        BadFile{"KeysNotAList", with("\"gK\":[]", "\"gK\":323") + "\n", "line 1: 'gK' must be a list of key codes"},
        BadFile{"UnknownKeyCode", with("\"gKD\":[]", "\"gKD\":[99999]") + "\n",
                "line 1: 'gKD' holds 99999, which is not a key code"},
        BadFile{"VectorMember", with("\"mP\":{\"x\":0,\"y\":0,\"z\":0}", "\"mP\":{\"x\":0,\"y\":0}") + "\n",
                "line 1: 'mP.z' is missing"},
        BadFile{"ButtonsNotTexts", with("\"vB\":[]", "\"vB\":[1]") + "\n", "line 1: 'vB' must be a list of texts"},
        BadFile{"TimeGoesBack", with("\"t\":0", "\"t\":2") + "\n" + with("\"t\":0", "\"t\":1") + "\n",
                "line 2: time 1.000000 is before the previous line's 2.000000"},
        BadFile{"HugeLine", kGood + "\n" + std::string(kMaxRecordLineBytes + 10, ' '),
                "line 2: longer than 65536 bytes"}),
    [](const auto& i) { return std::string(i.param.label); });

TEST_F(RecordingTest, AMissingOrEmptyFileIsNotPlayed) {
    InputPlayback play;
    EXPECT_FALSE(play.open(path("none.json")));
    // missing() tells an absent file from one that exists but holds nothing; open returns false
    // for both.
    EXPECT_TRUE(play.missing());
    write(path("empty.json"), "");
    EXPECT_FALSE(play.open(path("empty.json")));
    EXPECT_FALSE(play.missing());
    EXPECT_EQ(play.error(), "empty file");
}

}  // namespace
}  // namespace yoink::test
