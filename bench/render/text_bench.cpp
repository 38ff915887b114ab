// Text costs the languages bring: laying out a label in each script once its glyphs are in the
// atlas, and the first look-up of a character the CJK face lacks (a fontconfig search and
// opening the fallback face).
#include <benchmark/benchmark.h>

#include "engine/render/font.h"
#include "engine/render/text.h"

namespace yoink {
namespace {

const char* const kLabels[] = {
    "Maintiens et glisse pour attraper, relâche pour lancer",  // Latin with accents
    "Зажми и тяни — схватишь, отпусти — бросишь",              // Cyrillic
    "長押しでつかんで、指を離して投げよう",                    // Japanese
    "누른 채 끌어서 잡고, 떼면 던져요",                        // Hangul
};

void BM_LayoutLabel(benchmark::State& state) {
    const char* label = kLabels[state.range(0)];
    layoutText(label, 40, TextAlignment::Center);  // glyphs into the atlas
    for (auto _ : state) benchmark::DoNotOptimize(layoutText(label, 40, TextAlignment::Center));
}
BENCHMARK(BM_LayoutLabel)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_FallbackFirstUse(benchmark::State& state) {
    const std::string path = Font::findDefaultPath();
    for (auto _ : state) {
        state.PauseTiming();
        std::string error;
        auto font = Font::open(path, error);
        state.ResumeTiming();
        benchmark::DoNotOptimize(font->hasGlyph(U'\u202F'));
    }
}
BENCHMARK(BM_FallbackFirstUse)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace yoink
