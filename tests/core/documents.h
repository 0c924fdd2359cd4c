// Documents the core tests start from.
#pragma once

#include "core/document/radio_data.h"

namespace tq47::test {

// A new document as File New makes it, loaded into the working objects.
inline RadioData NewDocument() {
    RadioData data;
    ResetImage(data);
    LoadAllFromImage(data);
    return data;
}

}  // namespace tq47::test
