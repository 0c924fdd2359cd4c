// The settings blocks: one small object per parameter area of the radio
// image, each a table of fields with load, store and defaults.
#pragma once

#include "core/image/radio_data.h"

namespace tq47 {

// Stores the defaults of every settings block (Option, Scan, signalling
// fields, panel and key, Emergency, Power Saving and Miscellaneous) into the
// image, as a new document has them.
void StoreDefaultSettingsBlocks(RadioData& data);

// Loads the signalling state that loading the image decides: the 2-tone
// table, whose contents set the tone format.
void LoadSignallingState(RadioData& data);

}  // namespace tq47
