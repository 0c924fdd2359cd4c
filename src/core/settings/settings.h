// The settings blocks: one small object per parameter area of the radio
// image, each a table of fields with load, store and defaults.
#pragma once

#include <vector>

#include "core/image/field_table.h"
#include "core/image/identification.h"
#include "core/settings/dtmf_blocks.h"
#include "core/settings/emergency_block.h"
#include "core/settings/marketing_block.h"
#include "core/settings/option_block.h"
#include "core/settings/panel_key_block.h"
#include "core/settings/power_misc_block.h"
#include "core/settings/scan_block.h"
#include "core/settings/two_tone.h"

namespace tq47 {

// Stores the defaults of every settings block (Option, Scan, signalling
// fields, panel and key, Emergency, Power Saving and Miscellaneous) into the
// image, as a new document has them, with the option unit `unit` holds
// (stored through it). The tone format returns to standard.
void StoreDefaultSettingsBlocks(RadioImage& image, OptionUnit& unit, int& toneFormat);

// Loads the signalling state that loading the image decides: with the 2Tone
// unit the 2-tone table, whose contents set the tone format; otherwise the
// format is standard.
void LoadSignallingState(const RadioImage& image, int optionType, int& toneFormat);

// Fields of the settings blocks, for the whole-table checks and for naming
// the owner of an image byte.
std::vector<FieldDecl> SettingsFieldTable();

// The group table of a new document: every channel in the first group.
GroupTable DefaultGroupTable();

}  // namespace tq47
