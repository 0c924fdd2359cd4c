// One walk over the fifteen dialog tables guards every control line: each
// control is named and has its help line, ids and names are unique in their
// dialog, lists fit the bits they pick from (or say why they leave values
// out), edits say what they accept, every settings row has its dialog, and
// a dialog that puts back what it shows changes nothing.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "core/dialogs/common_dialogs.h"
#include "core/dialogs/dialog_model.h"
#include "core/dialogs/hardware_dialog.h"
#include "core/dialogs/signalling_dialogs.h"
#include "core/document/demo_document.h"
#include "core/image/field_table.h"
#include "support/documents.h"

namespace tq47 {
namespace {

// Gathers the names of every image field and every settings field into one set; each control that
// names a field must find it here.
std::set<std::string> DeclaredNames() {
    std::set<std::string> names;
    for (const auto& f : ImageFieldTable()) names.insert(f.name);
    for (const auto& f : SettingsFieldTable()) names.insert(f.name);
    return names;
}

// Ids and names must be unique across the fifteen tables, each table needs controls, and
// MakeDialogModel, FindDialogTable by id and FindDialogTable by name must all lead back to the
// same table object.
TEST(DialogTables, FifteenDialogsEachWithItsModel) {
    const auto tables = DialogTables();
    ASSERT_EQ(tables.size(), 15u);
    std::set<int> ids;
    std::set<std::string> names;
    int common = 0;
    for (const auto* t : tables) {
        SCOPED_TRACE(t->name);
        EXPECT_TRUE(ids.insert(t->templateId).second);
        EXPECT_TRUE(names.insert(t->name).second);
        EXPECT_FALSE(t->controls.empty());
        // The comparison adds 1 for each table on the common menu and 0 otherwise.
        common += t->menu == DialogMenu::kCommon;
        const auto model = MakeDialogModel(t->templateId);
        ASSERT_NE(model, nullptr);
        // Compared by address: the model must use the shared table, not a copy of it.
        EXPECT_EQ(&model->Table(), t);
        EXPECT_EQ(FindDialogTable(t->templateId), t);
        EXPECT_EQ(FindDialogTable(t->name), t);
    }
    EXPECT_EQ(common, 9);
    // An unknown template id yields no model rather than a default one.
    EXPECT_EQ(MakeDialogModel(999), nullptr);
    EXPECT_EQ(FindDialogTable(kDlgHardware)->HelpContext(), 0x20066);
}

// Ids and names are checked per dialog, since the sets are rebuilt for each table; the same id in
// two dialogs is caught by the settings-row test below.
TEST(DialogTables, EveryControlIsNamedHelpedAndFitsItsField) {
    const auto declared = DeclaredNames();
    for (const auto* t : DialogTables()) {
        std::set<int> ids;
        std::set<std::string> names;
        for (const auto& c : t->controls) {
            SCOPED_TRACE(testing::Message() << t->name << " control " << c.id << " " << c.name);
            EXPECT_GT(c.id, 0);
            EXPECT_TRUE(ids.insert(c.id).second) << "id used twice in the dialog";
            EXPECT_FALSE(c.name.empty()) << "neither label nor name";
            EXPECT_TRUE(names.insert(c.name).second) << "name used twice in the dialog";
            EXPECT_TRUE(c.help && *c.help) << "no help line";
            EXPECT_EQ(c.helpId, c.id);
            // A control may have no field at all; only a named one must be declared.
            if (c.field) {
                EXPECT_TRUE(declared.count(c.field)) << "no declared field " << c.field;
            }
            // An edit needs an input class in the valid range and a positive length, a numeric
            // rule must have its low bound at or below its high bound, and an edit never carries a
            // partial-list reason.
            if (c.IsEdit()) {
                EXPECT_GE(c.inputClass, 1);
                EXPECT_LE(c.inputClass, kInputClassCount);
                EXPECT_GT(c.maxLength, 0);
                if (c.commit.IsNumber()) {
                    EXPECT_LE(c.commit.low, c.commit.high);
                }
                EXPECT_EQ(c.partial, nullptr);
            } else {
                // A list picks from 1 to 8 bits, so it can hold 2 to 256 values; a list with fewer
                // items than its bits hold, such as 27 items for a 5-bit field's 32 values, must
                // say why with partial.
                ASSERT_GT(c.valueBits, 0);
                ASSERT_LE(c.valueBits, 8);
                const int values = 1 << c.valueBits;
                EXPECT_LE(c.values.Count(), values) << "more items than the bits hold";
                EXPECT_TRUE(c.values.Count() == values || c.partial)
                    << c.values.Count() << " items for " << values << " values, and no reason given";
                // A list takes no typed input, so it has neither an input class nor a length.
                EXPECT_EQ(c.inputClass, 0);
                EXPECT_EQ(c.maxLength, 0);
            }
        }
    }
}

// Every settings row that has a control, and every key and toggle, is a
// control of exactly one dialog, with the row's id.
template <class Block>
void CollectRowControls(std::map<int, std::string>& out) {
    // Maps each row's control id to the row's name; rows with id 0 have no control and are
    // skipped.
    for (const auto& row : Block::Fields()) {
        if (row.control.id) out[row.control.id] = row.name;
    }
}

// Every id gathered from the settings blocks, keys and toggles must belong to exactly one dialog,
// and that control's field must name the row.
TEST(DialogTables, EverySettingsRowIsEditedInOneDialog) {
    std::map<int, std::string> rows;
    CollectRowControls<OptionBlock>(rows);
    CollectRowControls<ScanBlock>(rows);
    CollectRowControls<PowerMiscBlock>(rows);
    CollectRowControls<EmergencyBlock>(rows);
    CollectRowControls<PanelKeyBlock>(rows);
    CollectRowControls<MarketingBlock>(rows);
    CollectRowControls<AniBlock>(rows);
    CollectRowControls<DtmfBlock>(rows);
    CollectRowControls<DtmfCodes>(rows);
    CollectRowControls<PagingCodeTable>(rows);
    CollectRowControls<TwoToneParams>(rows);
    // Keys and toggles are added whatever their id, unlike settings rows.
    for (const auto& k : KeyPlaces()) rows[k.control.id] = k.name;
    for (const auto& p : TogglePlaces()) rows[p.control.id] = p.name;
    for (const auto& [id, field] : rows) {
        SCOPED_TRACE(testing::Message() << "control " << id << " (" << field << ")");
        int dialogs = 0;
        for (const auto* t : DialogTables()) {
            if (const auto* c = t->Find(id)) {
                ++dialogs;
                // Compared as C strings because the control's field is a const char pointer.
                EXPECT_STREQ(c->field, field.c_str());
            }
        }
        EXPECT_EQ(dialogs, 1);
    }
}

// The lists as the dialogs show them, a few items each.
TEST(DialogTables, ListsReadAsTheDialogsShowThem) {
    struct Case {
        int dialog;
        int id;
        int index;
        const char* text;
    };
    // clang-format off
    const Case cases[] = {
        {kDlgHardware, kHwBand, 1, "UHF"},
        {kDlgHardware, kHwLocalOffset, 1, "Upper"},
        {kDlgHardware, kHwChannelStep, 0, "5,6.25kHz     "},
        {kDlgHardware, kHwChannelStep, 2, "5,6.25,1.25kHz"},
        {kDlgHardware, kHwSquelchDelay, 0, "5  msec"},
        {kDlgHardware, kHwSquelchDelay, 26, "31 msec"},
        {kDlgHardware, kHwSquelchDelay, 27, "???"},
        {kDlgHardware, kHwNoiseAttack, 0, "5  msec"},
        {kDlgHardware, kHwNoiseAttack, 15, "80 msec"},
        {kDlgHardware, kHwNoiseHysteresis, 15, "15"},
        {kDlgHardware, kHwDcsRx, 1, "Inverted"},
        {kDlgHardware, kHwDcsTx, 0, "Normal"},
        {kDlgOption, kSubCpuControl, 4, "SCMD-250"},
        {kDlgPowerSaving, 2153, 0, "0.5 Mins"},
        {kDlgPowerSaving, 2154, 3, "60 Secs"},
        {kDlgScan, 2101, 10, "3000 msecs"},
        {kDlgKeyFunction, 2250, 19, "ACC 1           "},
        {kDlgKeyFunction, 2260, 12, "Group 3         "},
        {kDlgEmergency, 2306, 15, "80 Secs"},
        {kDlgPagingCode, kPagingModeFirst + 9, 1, "ENC & DEC"},
        {kDlgTwoTone, kToneFormatControl, 1, "User Defined"},
        {kDlgTwoToneTable, TwoToneEditId(9, kToneGroup), 18, "REACH GRP E"},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The trace gives dialog, control and item, since one control appears more than once.
        SCOPED_TRACE(testing::Message() << "dialog " << c.dialog << " control " << c.id << " item " << c.index);
        const auto* control = FindDialogTable(c.dialog)->Find(c.id);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(ValueText(control->values, c.index), c.text);
    }
    // The channel-step list depends on the band: one step set for UHF, three for VHF.
    EXPECT_EQ(StepSetList(kBandUhf).Count(), 1);
    EXPECT_EQ(StepSetList(kBandVhf).Count(), 3);
}

TEST(DialogTables, LabelsAndHelpLinesAsPrinted) {
    struct Case {
        int dialog;
        int id;
        const char* label;
        const char* name;
        const char* help;
        const char* hint;
    };
    // clang-format off
    const Case cases[] = {
        {kDlgHardware, kHwRefXtal, "Ref &XTAL", "Ref XTAL", "Master Oscillator Frequency", "0..40.92MHz"},
        {kDlgOption, kSubCpuControl, "Sub &CPU", "Sub CPU", "Determine Sub CPU is connected or not", "<SELECT>"},
        {kDlgPowerSaving, 2150, "P&ower ON Tag", "Power ON Tag", "Edit Power-ON Alpha Tag display", nullptr},
        {kDlgMarketing, kSerialNumberControl, "Serial Number", "Serial Number",
         "Serial Number (Programmed by Manufacturer)", nullptr},
        {kDlgMiscellaneous, kDefaultSplitControl, "&Default Split", "Default Split",
         "Automatic offset above RX applied to TX frequency", "-99.9 .. +99.9MHz"},
        {kDlgDtmfCode, 3210, "DTMF  &0", "DTMF  0", "DTMF Code", "<ENTER>"},
        {kDlgPagingCode, 3311, nullptr, "PAGE  1 mode", "Page Code", "<SELECT>"},
        {kDlgTwoToneTable, TwoToneEditId(0, kToneGroup), " &1", "Row 1 group", "Select 2Tone Group", "<SELECT>"},
        {kDlgTwoToneTable, TwoToneEditId(9, kToneSecondNumber), nullptr, "Row 10 2nd number", "2nd Frequency",
         "<ENTER>"},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Label, help and hint may be null, so they are compared as C strings; a null label still
        // has a name, such as "Row 10 2nd number".
        SCOPED_TRACE(testing::Message() << "control " << c.id);
        const auto* control = FindDialogTable(c.dialog)->Find(c.id);
        ASSERT_NE(control, nullptr);
        EXPECT_STREQ(control->label, c.label);
        EXPECT_EQ(control->name, c.name);
        EXPECT_STREQ(control->help, c.help);
        EXPECT_STREQ(control->hint, c.hint);
    }
    // Tab order follows the dialog's lines.
    const auto& power = FindDialogTable(kDlgPowerSaving)->controls;
    // Tab order is the order of the controls: Power ON Tag first, Beep Level seventh, and control
    // 2152 last of eleven.
    ASSERT_EQ(power.size(), 11u);
    EXPECT_EQ(power[0].id, 2150);
    EXPECT_EQ(power[6].id, 2151);
    EXPECT_EQ(power[10].id, 2152);
    EXPECT_TRUE(FindDialogTable(kDlgHardware)->Find(kHwScanPllB)->maintenanceOnly);
    EXPECT_FALSE(FindDialogTable(kDlgHardware)->Find(kHwBand)->maintenanceOnly);
}

// A dialog that sets every control to what it shows, as a generic dialog
// does when it is filled and read back, stores the image it loaded.
void PutBackWhatIsShown(RadioData data, const char* what) {
    // Each table gets a fresh model loaded from the same copy of data, since the document is taken
    // by value and only the local stored copy is written.
    for (const auto* t : DialogTables()) {
        SCOPED_TRACE(testing::Message() << what << ": " << t->name);
        const auto model = MakeDialogModel(t->templateId);
        model->Load(data);
        for (const auto& c : t->controls) {
            SCOPED_TRACE(c.name);
            if (c.IsEdit()) {
                const std::string shown = model->Text(c.id);
                // Committing the shown text must give back the same text; only read-only controls
                // and the two-tone table's rows from TwoToneEditId(0, kToneGroup) on may refuse
                // it.
                if (model->Commit(c.id, shown)) {
                    EXPECT_EQ(model->Text(c.id), shown);
                } else {
                    EXPECT_TRUE(c.readOnly || c.id >= TwoToneEditId(0, kToneGroup)) << "refused its own text";
                }
                continue;
            }
            const int shown = model->Selection(c.id);
            // Checked before the empty-list case, so a list with no items must report a negative
            // selection.
            ASSERT_LT(shown, model->Items(c.id).Count());
            if (model->Items(c.id).Count() == 0) continue;
            // A negative selection in a non-empty list means the document holds a value the list
            // does not show.
            ASSERT_GE(shown, 0) << "a document's value outside the list";
            EXPECT_TRUE(model->Select(c.id, shown));
            EXPECT_EQ(model->Selection(c.id), shown);
            EXPECT_NE(model->SelectionText(c.id), kUnknownText);
        }
        // Stores into a copy and compares both the image and the tx offset, the two things the
        // dialogs write.
        RadioData stored = data;
        model->Store(stored);
        EXPECT_EQ(stored.image, data.image);
        EXPECT_EQ(stored.txOffset, data.txOffset);
    }
}

// Runs the check on a new document and on the demo document, so both blank and filled values are
// put back.
TEST(DialogTables, PuttingBackWhatIsShownChangesNothing) {
    PutBackWhatIsShown(test::NewDocument(), "new document");
    RadioData demo;
    MakeDemoDocument(demo);
    PutBackWhatIsShown(demo, "demo document");
}

}  // namespace
}  // namespace tq47
