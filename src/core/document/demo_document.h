// A document that looks like a radio in service: several named groups,
// programmed channels with tones, tags and priorities, and an identification
// block as a real radio carries it. Used by the demo and by tests that need
// more than a new document.
#pragma once

#include "core/document/radio_data.h"

namespace tq47 {

void MakeDemoDocument(RadioData& data);

}  // namespace tq47
