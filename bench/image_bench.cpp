// Decoding and encoding a full radio image: LoadAllFromImage +
// StoreAllToImage on 200 programmed channels in 10 groups.
#include <benchmark/benchmark.h>

#include "core/document/radio_data.h"
#include "core/editor/cell_text.h"

namespace {

// Fills all 10 groups with 20 channels each; channel n receives at 14600000 + 1250·n and transmits
// 60000 higher, so channel 3 gives 14603750 and 14663750. Encode tones cycle 1 to 50, decode tones
// run seven ahead, so channel 45 encodes 46 and decodes 3.
tq47::RadioData FullDocument() {
    tq47::RadioData data;
    tq47::ResetImage(data);
    tq47::LoadAllFromImage(data);
    auto& t = data.channels;
    for (std::size_t g = 0; g < tq47::kGroupCount; ++g) t.groups[g].count = 20;
    for (std::size_t n = 0; n < tq47::kChannelCount; ++n) {
        auto& c = t.channels[n];
        c.SetProgrammed(true);
        c.rxFrequency = 14600000 + static_cast<std::int32_t>(n) * 1250;
        c.txFrequency = c.rxFrequency + 60000;
        c.SetField(tq47::rec::kTxOff, 0);
        c.SetField(tq47::rec::kNarrow, 1);
        c.SetField(tq47::rec::kRxStepCode, 1);
        c.SetField(tq47::rec::kTxStepCode, 1);
        c.toneKind = 1;
        c.SetField(tq47::rec::kEncodeTone, static_cast<unsigned>(1 + n % 50));
        c.SetField(tq47::rec::kDecodeTone, static_cast<unsigned>(1 + (n + 7) % 50));
    }
    tq47::StoreAllToImage(data);
    return data;
}

void BM_LoadAndStoreAll(benchmark::State& state) {
    tq47::RadioData data = FullDocument();
    data.fileLoaded = true;
    for (auto _ : state) {
        tq47::LoadAllFromImage(data);
        tq47::StoreAllToImage(data);
        // DoNotOptimize on the image keeps the store from being optimised away.
        benchmark::DoNotOptimize(data.image.data());
    }
}
BENCHMARK(BM_LoadAndStoreAll);

void BM_AllCellTexts(benchmark::State& state) {
    tq47::RadioData data = FullDocument();
    const auto ctx = tq47::MakeCellContext(data);
    for (auto _ : state) {
        std::size_t total = 0;
        // Every one of the 200 rows in each grid column; adding up the text sizes uses every
        // CellText result.
        for (int n = 0; n < 200; ++n)
            for (int c = 0; c < tq47::kGridColumnCount; ++c) total += tq47::CellText(data.channels, n, c, ctx).size();
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_AllCellTexts);

}  // namespace

BENCHMARK_MAIN();
