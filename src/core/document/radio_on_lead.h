// The radio on the lead and the document about to go into it: whether it is
// the radio the document came from, and what it holds once the download is
// done. The window program and tq47 write both ask these here, so a read-back
// and a refusal mean the same on either side.
#pragma once

#include <string>

#include "core/base/prompter.h"
#include "core/image/radio_image.h"

namespace tq47 {

// The serial number a document holds, "" for one that never came from a
// radio (no accepted product code in its identification block): such a
// document is for any radio.
std::string DocumentSerial(const RadioImage& image);

struct RadioOnLead {
    bool go = false;             // the download may go on
    bool other = false;          // the radio is another one than the document's
    std::string documentSerial;  // "" for a document for any radio
    std::string radioSerial;
};

// Whether `radio`, as just read from the lead, is another radio than the one
// `document` came from: the document holds an accepted identification block
// and the radio's serial number is not the document's. Another radio is asked
// about through `ask` (kMsgOtherRadioAsk with the radio's serial, Enter means
// No) and goes on after a Yes; without a prompter it is refused, for the
// caller to say why in its own words.
RadioOnLead CheckRadioOnLead(const RadioImage& document, const RadioImage& radio, Prompter* ask);

// What the radio holds after a download of `document` into the radio that
// held `radio`: the document's image with the bytes the download clears
// cleared, and the radio's own identification block in place of a document's
// that holds none (the download keeps the radio's serial number, product code
// and factory tuning then).
RadioImage ExpectedRadioImage(const RadioImage& document, const RadioImage& radio);

}  // namespace tq47
