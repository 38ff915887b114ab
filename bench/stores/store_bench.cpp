// What the frame pays for the durable stores: one analytics row appended, one save as the game
// makes it at a level's end (a transaction of level and coins, then a flush), one loose setting.
// The files live in a fresh folder under the temporary folder ($TMPDIR; a real disk here), so
// the figures include the file system's syncs; TMPDIR=/dev/shm leaves the CPU's share alone.
// Pin it to an idle core (taskset -c N).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"
#include "platform/events/event_store.h"

namespace {
namespace fs = std::filesystem;
using namespace yoink;

// A folder of its own per benchmark, removed when it ends.
class Scratch {
public:
    explicit Scratch(const std::string& name)
        : dir_(fs::temp_directory_path() / ("yoink-bench-stores-" + std::to_string(::getpid()) + "-" + name)) {
        log::setLevel(log::Level::Off);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~Scratch() { fs::remove_all(dir_); }
    fs::path file(const char* name) const { return dir_ / name; }

private:
    fs::path dir_;
};

// Times each call on its own, for the median, the 99th percentile and the worst call: a mean
// hides the rare call that syncs or folds the log.
template <typename Call>
void timeEachCall(benchmark::State& state, Call&& call) {
    std::vector<double> micros;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        call();
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    auto at = [&](double p) { return micros[static_cast<std::size_t>(p * static_cast<double>(micros.size() - 1))]; };
    state.counters["p50_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
}

void BM_EventAppend(benchmark::State& state) {
    Scratch scratch("append");
    auto store = platform::EventStore::open(scratch.file("events.db"));
    timeEachCall(state, [&] {
        benchmark::DoNotOptimize(store->append("analytics", "progression", R"({"id":"level_4","status":"Complete"})"));
    });
}
BENCHMARK(BM_EventAppend)->UseRealTime();

void BM_LevelEndSave(benchmark::State& state) {
    Scratch scratch("save");
    auto store = PrefStore::open(scratch.file("prefs.db"));
    int level = 0;
    timeEachCall(state, [&] {
        ++level;
        store->transaction([&] {
            store->setInt("levelIndex", level);
            store->setInt("coins", level * 150);
            store->setString("skin", level % 2 ? "skin_gold" : "skin_robot");
        });
        store->flush();
    });
}
BENCHMARK(BM_LevelEndSave)->UseRealTime();

void BM_PrefSetInt(benchmark::State& state) {
    Scratch scratch("set");
    auto store = PrefStore::open(scratch.file("prefs.db"));
    int n = 0;
    timeEachCall(state, [&] { store->setInt("RVFlow2", ++n); });
}
BENCHMARK(BM_PrefSetInt)->UseRealTime();

}  // namespace
