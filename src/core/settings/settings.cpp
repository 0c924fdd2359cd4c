#include "core/settings/settings.h"

#include "core/image/field_table.h"

namespace tq47 {

void StoreDefaultSettingsBlocks(RadioData& data) {
    Write(data.image, CharRunField{0x200, 8, false}, "SELFTEST");
}

void LoadSignallingState(RadioData& data) { data.toneFormat = 0; }

}  // namespace tq47

namespace tq47 {
std::vector<FieldDecl> SettingsFieldTable() { return {}; }
}  // namespace tq47
