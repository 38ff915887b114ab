// The cost of an input recording per frame: sampling and writing a changing pointer, parsing a
// recording, and a driving playback feeding an Input.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "engine/input/input_recording.h"

namespace yoink {
namespace {

std::string benchFile() {
    return (std::filesystem::temp_directory_path() / ("yoink-bench-rec-" + std::to_string(::getpid()) + ".json"))
        .string();
}

// One frame of a finger dragging across the screen, sampled and written.
void BM_RecordDraggingFrame(benchmark::State& state) {
    Input in;
    InputRecorder rec;
    rec.open(benchFile());
    float t = 0;
    rec.frameClock = [&t] { return t; };
    in.setTap(&rec);
    in.mouseDown(0);
    for (auto _ : state) {
        t += 1.0f / 60;
        in.moveMouse({100 + std::fmod(t * 300, 800.0f), 300});
        in.beginFrame();
    }
    in.setTap(nullptr);
    rec.close();
    std::filesystem::remove(benchFile());
}
BENCHMARK(BM_RecordDraggingFrame);

// Reading and checking a recording of `range` lines (a ten-level bot session is about 2,200).
void BM_ReadRecording(benchmark::State& state) {
    {
        InputRecorder rec;
        rec.open(benchFile());
        Input in;
        for (int i = 0; i < state.range(0); ++i) {
            in.moveMouse({static_cast<float>(i % 1280), 300});
            in.beginFrame();
            rec.record(in, static_cast<float>(i) / 60);
        }
    }
    for (auto _ : state) benchmark::DoNotOptimize(readRecording(benchFile()).records.size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
    std::filesystem::remove(benchFile());
}
BENCHMARK(BM_ReadRecording)->Arg(2200)->Unit(benchmark::kMillisecond);

// One frame of a driving playback: the due record taken and turned into events.
void BM_PlaybackDrivingFrame(benchmark::State& state) {
    std::vector<InputSequence> records(100000);
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i].t = static_cast<float>(i) / 60;
        records[i].gK = {323};
        records[i].mP = {static_cast<float>(i % 1280), 300, 0};
    }
    Input in;
    InputPlayback play;
    play.open(records);
    float t = 0;
    play.frameClock = [&t] { return t; };
    in.setTap(&play);
    for (auto _ : state) {
        if (!play.playing()) {
            state.PauseTiming();
            play.open(records);
            t = 0;
            state.ResumeTiming();
        }
        in.beginFrame();
        t += 1.0f / 60;
    }
    in.setTap(nullptr);
}
BENCHMARK(BM_PlaybackDrivingFrame);

}  // namespace
}  // namespace yoink
