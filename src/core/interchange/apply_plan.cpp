#include "core/interchange/apply_plan.h"

#include <algorithm>

#include "core/editor/cell_edit.h"
#include "core/editor/cell_text.h"
#include "core/image/frequency.h"
#include "core/image/identification.h"

namespace tq47 {

std::string DocumentSerial(const RadioImage& image) {
    return IsAcceptedProductCode(ProductCode(image)) ? SerialNumberFromImage(image) : std::string();
}

PlanResult ApplyPlan(const RadioData& plan, RadioData& radio) {
    PlanResult result;
    HardwareParams planHw, radioHw;
    planHw.LoadFromImage(plan.image);
    radioHw.LoadFromImage(radio.image);
    if (planHw.band != radioHw.band) {
        result.error = std::string("the plan is for ") + BandName(planHw.band) + " radios; this radio is " +
                       BandName(radioHw.band);
        return result;
    }
    RadioData work;
    work.image = plan.image;
    work.txOffset = plan.txOffset;
    // What belongs to the radio itself.
    std::copy_n(radio.image.begin() + kIdentBlock, kImageSize - kIdentBlock, work.image.begin() + kIdentBlock);
    std::copy_n(radio.image.begin(), 2 * kAdjustWordCount, work.image.begin());
    work.image[opt::kType.offset] = radio.image[opt::kType.offset];
    Write(work.image, ident::kMarketCode, Read(radio.image, ident::kMarketCode));
    radioHw.StoreToImage(work.image);
    work.fileLoaded = true;
    work.uploaded = radio.uploaded;
    LoadAllFromImage(work);

    // Each channel's frequencies as typed into the radio's own document:
    // tuning bytes from its segment table, else the radio's own bytes.
    RadioData radioLoaded = radio;
    radioLoaded.fileLoaded = true;
    LoadAllFromImage(radioLoaded);
    for (int n = 0; n < static_cast<int>(kChannelCount); ++n) {
        ChannelEntry& c = work.channels.channels[static_cast<std::size_t>(n)];
        const ChannelEntry& own = radioLoaded.channels.channels[static_cast<std::size_t>(n)];
        c.rxTuning = own.rxTuning;
        c.txTuning = own.txTuning;
        c.extra[0] = own.extra[0];
        for (std::size_t i = 2; i < c.extra.size(); ++i) c.extra[i] = own.extra[i];
        if (!c.Programmed()) continue;
        const ChannelEntry& planned = plan.channels.channels[static_cast<std::size_t>(n)];
        const std::int32_t rx = planned.rxFrequency, tx = planned.txFrequency;
        const bool txOff = c.Field(rec::kTxOff) != 0;
        const EditResult r = SetFromText(work, n, kColReceive, FrequencyText(rx));
        const EditResult t = SetFromText(work, n, kColTransmit, FrequencyText(tx));
        c.SetField(rec::kTxOff, txOff ? 1u : 0u);
        const std::string where = "channel " + std::to_string(n + 1);
        if (!r.accepted || !t.accepted) {
            result.notes.push_back(where + ": " + (r.accepted ? t.why : r.why));
            continue;
        }
        if (c.rxFrequency != rx)
            result.notes.push_back(where + " receive: " + FrequencyValueText(rx) + " kept as " +
                                   FrequencyValueText(c.rxFrequency));
        if (c.txFrequency != tx && !txOff)
            result.notes.push_back(where + " transmit: " + FrequencyValueText(tx) + " kept as " +
                                   FrequencyValueText(c.txFrequency));
    }
    StoreAllToImage(work);
    work.cursor = radio.cursor;
    radio = std::move(work);
    return result;
}

}  // namespace tq47
