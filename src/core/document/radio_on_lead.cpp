/*
 * Checks whether the radio on the lead is the document's own and builds the image it should hold
 * after a download.
 */
#include "core/document/radio_on_lead.h"

#include <algorithm>

#include "core/base/string_table.h"
#include "core/image/identification.h"
#include "core/image/memory_map.h"

namespace tq47 {

std::string DocumentSerial(const RadioImage& image) {
    return IsAcceptedProductCode(ProductCode(image)) ? SerialNumberFromImage(image) : std::string();
}

RadioOnLead CheckRadioOnLead(const RadioImage& document, const RadioImage& radio, Prompter* ask) {
    RadioOnLead out;
    out.documentSerial = DocumentSerial(document);
    out.radioSerial = SerialNumberFromImage(radio);
    out.other = !out.documentSerial.empty() && out.radioSerial != out.documentSerial;
    // Without a prompter another radio gives go false. A document serial of "" never counts as
    // another radio, so it always goes.
    out.go = !out.other || (ask && ask->Ask(kMsgOtherRadioAsk, out.radioSerial, Buttons::kYesNo) == Answer::kYes);
    return out;
}

RadioImage ExpectedRadioImage(const RadioImage& document, const RadioImage& radio) {
    RadioImage expected = document;
    ClearDownloadClearedBytes(expected);
    // A document without an accepted product code takes the radio's kBlockSize identification
    // bytes from kIdentBlock.
    if (!IsAcceptedProductCode(ProductCode(document))) {
        const auto block = radio.begin() + kIdentBlock;
        std::copy(block, block + kBlockSize, expected.begin() + kIdentBlock);
    }
    return expected;
}

}  // namespace tq47
