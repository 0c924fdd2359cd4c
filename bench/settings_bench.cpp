// The settings blocks: the defaults a new document stores, and one load and
// store of every block, as a dialog or the report does it.
#include <benchmark/benchmark.h>

#include "core/document/radio_data.h"
#include "core/settings/settings.h"

namespace {

// The same document's image is overwritten each iteration; DoNotOptimize on its data keeps the
// stores from being dropped.
void BM_StoreDefaultSettingsBlocks(benchmark::State& state) {
    tq47::RadioData data;
    for (auto _ : state) {
        tq47::StoreDefaultSettingsBlocks(data.image, data.option, data.toneFormat);
        benchmark::DoNotOptimize(data.image.data());
    }
}
BENCHMARK(BM_StoreDefaultSettingsBlocks);

void BM_LoadAndStoreEveryBlock(benchmark::State& state) {
    tq47::RadioData data;
    // The image is reset and loaded once, outside the timing, so the blocks below read a filled
    // image and real groups.
    tq47::ResetImage(data);
    tq47::LoadAllFromImage(data);
    auto& image = data.image;
    const auto& groups = data.channels.groups;
    // Copied once before the loop, so PanelKeyBlock and DtmfBlock store with this unit even if a
    // load below changes data.option.
    const int unit = data.option.type;
    // Nine blocks each load then store in turn on one image, so each iteration reads what the
    // previous one wrote.
    for (auto _ : state) {
        tq47::OptionBlock option;
        option.LoadFromImage(image, data.option, data.optionChanged);
        option.StoreToImage(image, data.option);
        tq47::ScanBlock scan;
        scan.LoadFromImage(image, groups);
        scan.StoreToImage(image, groups);
        tq47::PowerMiscBlock power;
        power.LoadFromImage(image);
        power.StoreToImage(image);
        tq47::EmergencyBlock emergency;
        emergency.LoadFromImage(image, data.identification.firmware);
        emergency.StoreToImage(image);
        tq47::PanelKeyBlock panel;
        panel.LoadFromImage(image, groups);
        panel.StoreToImage(image, unit);
        tq47::AniBlock ani;
        ani.LoadFromImage(image);
        ani.StoreToImage(image);
        tq47::DtmfBlock dtmf;
        dtmf.LoadFromImage(image);
        dtmf.StoreToImage(image, unit);
        tq47::DtmfCodes codes;
        codes.LoadFromImage(image);
        codes.StoreToImage(image);
        tq47::PagingCodeTable paging;
        paging.LoadFromImage(image);
        paging.StoreToImage(image);
        benchmark::DoNotOptimize(image.data());
    }
}
BENCHMARK(BM_LoadAndStoreEveryBlock);

}  // namespace

BENCHMARK_MAIN();
