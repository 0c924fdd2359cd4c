/*
 * Builds each free-standing dialog of the window program on a copy of the open document, and hands
 * each to a visitor along with its screenshot name. VisitDialogs copies the document's data and
 * stores its working objects into the image. It then walks the shell dialogs and the helper groups
 * in a fixed order: parameter dialogs, channel editor, file data, interchange, fleet, access
 * gauge. Every dialog is a local that is destroyed as soon as its visit returns. Each result is
 * folded in with `&& ok` after the call, so one false visit never skips the dialogs after it.
 */
#include "ui/app/dialog_gallery.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <iterator>
#include <optional>

#include "core/app/fleet_leads.h"
#include "core/app/port_choices.h"
#include "core/base/string_table.h"
#include "core/base/translation.h"
#include "core/dialogs/dialog_model.h"
#include "core/editor/column_actions.h"
#include "core/image/tones.h"
#include "core/interchange/channel_csv.h"
#include "core/interchange/compare.h"
#include "core/settings/two_tone.h"
#include "ui/app/main_frame.h"
#include "ui/app/qt_prompter.h"
#include "ui/app/shell_dialogs.h"
#include "ui/app/tq47_app.h"
#include "ui/editor/allocation_dialog.h"
#include "ui/editor/picker_dialog.h"
#include "ui/editor/visible_dialog.h"
#include "ui/interchange/compare_dialog.h"
#include "ui/interchange/import_dialog.h"
#include "ui/link/access_gauge.h"
#include "ui/link/file_data_dialog.h"
#include "ui/link/fleet_dialog.h"
#include "ui/link/serial_ports.h"
#include "ui/settings/param_dialog.h"
#include "ui/settings/parameter_dialogs.h"

namespace {

using Visit = std::function<bool(QDialog&, const QString&)>;

// A file name of a dialog's title: "Power Saving" -> "dialog_power_saving".
QString ShotName(const char* title) {
    // Lowercased first, so the pattern only has to keep a to z and 0 to 9: "Hardware Parameters"
    // -> "hardware_parameters", and a trailing "..." becomes one trailing "_".
    QString name = QString::fromLatin1(title).toLower();
    name.replace(QRegularExpression("[^a-z0-9]+"), "_");
    return "dialog_" + name;
}

// `data` comes in by value, so the store below and the model's Open work on a private copy and the
// caller's data is untouched.
bool ParameterDialog(tq47::RadioData data, int templateId, bool maintenance, QWidget* parent, const QString& name,
                     const Visit& visit) {
    const auto model = tq47::MakeDialogModel(templateId);
    // Maintenance is set on the model before the model opens the data.
    model->maintenance = maintenance;
    // The working objects go into the image before Open, so the model opens an image that agrees
    // with them.
    tq47::StoreAllToImage(data);
    model->Open(data);
    QtPrompter prompter;
    const auto dialog = MakeParamDialog(*model, data, prompter, parent);
    return visit(*dialog, name);
}

// Every parameter dialog; the 2Tone ones with the 2Tone unit fitted, the
// table in both tone formats; Hardware and Option in maintenance mode as
// well; Miscellaneous with a split a damaged file can hold.
bool EveryParameterDialog(const tq47::RadioData& doc, QWidget* parent, const Visit& visit) {
    bool ok = true;
    // The 2Tone copy: the option switched to the 2Tone unit and stored, a fixed set of table bytes
    // written at the table's offset, and everything reloaded so the working objects follow the
    // altered image.
    tq47::RadioData twoTone = doc;
    twoTone.option.type = tq47::kOption2Tone;
    twoTone.option.StoreToImage(twoTone.image);
    const std::uint8_t entries[] = {0x2D, 0x2E, 0x00, 0x09, 0xFF, 0xFF, 0x83, 0x8C};
    std::copy(std::begin(entries), std::end(entries), twoTone.image.begin() + tq47::TwoToneTable::kOffset);
    tq47::LoadAllFromImage(twoTone);
    for (const tq47::DialogTable* t : tq47::DialogTables()) {
        const bool needsTwoTone = t->templateId == tq47::kDlgTwoTone || t->templateId == tq47::kDlgTwoToneTable;
        // The call comes before `&& ok`, so a dialog that failed earlier never keeps this one from
        // being built and visited.
        ok =
            ParameterDialog(needsTwoTone ? twoTone : doc, t->templateId, false, parent, ShotName(t->name), visit) && ok;
    }
    // Hardware and Option a second time, with the model in maintenance mode, under names of their
    // own.
    ok = ParameterDialog(doc, tq47::kDlgHardware, true, parent, "dialog_hardware_parameters_maintenance", visit) && ok;
    ok = ParameterDialog(doc, tq47::kDlgOption, true, parent, "dialog_option_maintenance", visit) && ok;
    tq47::RadioData garbage = doc;
    // Only the split is spoiled; the image is not re-stored, so the dialog opens on the other
    // values as the document has them.
    garbage.txOffset = 2.5e97;
    ok =
        ParameterDialog(garbage, tq47::kDlgMiscellaneous, false, parent, "dialog_miscellaneous_invalid_split", visit) &&
        ok;
    // Built on the 2Tone copy rather than on the document, so the option stays 2Tone; only the
    // first two table bytes change before the reload.
    tq47::RadioData user = twoTone;
    user.image[tq47::TwoToneTable::kOffset] = 0x05;
    user.image[tq47::TwoToneTable::kOffset + 1] = 0x0F;
    tq47::LoadAllFromImage(user);
    ok = ParameterDialog(user, tq47::kDlgTwoToneTable, false, parent, "dialog_2_tone_edit_user_defined", visit) && ok;
    return ok;
}

// The channel editor's: the tone picker of the first channel that has one,
// a DCS picker, Channel Allocation and Visible.
bool EditorDialogs(CTQ47App& app, tq47::RadioData& data, QWidget* parent, const Visit& visit) {
    bool ok = true;
    tq47::EditResult refusal;
    std::optional<tq47::Picker> picker;
    // The search stops at the first channel whose decode column yields a picker; `refusal`
    // receives each refusal and is not read here.
    for (int channel = 0; channel < static_cast<int>(tq47::kChannelCount) && !picker; ++channel) {
        picker = tq47::PickerFor(data, channel, tq47::kColDecode, refusal);
    }
    // A document without tones: the CTCSS list as a channel would offer it.
    if (!picker) picker = tq47::TonePicker(tq47::kToneCtcss, 12, tq47::kColDecode);
    PickerDialog tone(*picker, parent);
    ok = visit(tone, "edit_tone_picker") && ok;
    // The DCS picker is always built from the list itself, whatever the document holds.
    PickerDialog dcs(tq47::TonePicker(tq47::kToneDcs, 12, tq47::kColDecode), parent);
    ok = visit(dcs, "edit_dcs_picker") && ok;
    QtPrompter prompter;
    CChannelAllocDlg allocation(data, prompter, parent);
    ok = visit(allocation, "edit_channel_allocation") && ok;
    CVisibleDlg visible(app.Settings().columnFlags, parent);
    ok = visit(visible, "edit_visible") && ok;
    return ok;
}

// The file data viewer as it opens outside maintenance mode, and in it with
// the cursor on a byte of the scan settings.
bool FileDataDialogs(const tq47::RadioData& data, QWidget* parent, const Visit& visit) {
    CFileDataDlg viewer(data.image, false, parent);
    bool ok = visit(viewer, "file_data");
    CFileDataDlg maintenance(data.image, true, parent);
    // The cursor is placed before the visit, so the visitor sees that cell as current.
    maintenance.Table()->setCurrentIndex(maintenance.Table()->model()->index(5, 14));
    return visit(maintenance, "file_data_maintenance") && ok;
}

// Import > Channels from CSV with its report, and a list of differences.
bool InterchangeDialogs(const tq47::RadioData& doc, QWidget* parent, const Visit& visit) {
    // Five channels in CSV with a header row and CRLF line ends, differing in duplex, tone kind,
    // mode, step, skip and power.
    const std::string list =
        "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,"
        "CrossMode,Mode,TStep,Skip,Power,Comment\r\n"
        "1,Simplex call,146.520000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,\r\n"
        "2,RPT West,146.940000,-,0.600000,Tone,100.1,88.5,023,NN,023,Tone->Tone,NFM,5.00,,5.0W,\r\n"
        "3,Airband,127.500000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,AM,25.00,,High,\r\n"
        "4,DCS net,147.123000,+,0.600000,DTCS,88.5,88.5,754,NN,023,Tone->Tone,FM,5.00,S,Low,\r\n"
        "5,Reverse,147.300000,,0.000000,DTCS,88.5,88.5,023,RN,023,Tone->Tone,FM,5.00,,High,\r\n";
    tq47::ImportOptions options;
    options.skipRefused = true;
    ImportDialog import(doc, list, options, parent);
    bool ok = visit(import, "dialog_import_channels");
    // The compared copy differs from the document in a channel tag, a receive frequency raised by
    // 12500, and the split; it is stored so that its image matches its objects.
    tq47::RadioData changed = doc;
    changed.channels.channels[1].tag = "SITE B  ";
    changed.channels.channels[2].rxFrequency += 12500;
    changed.txOffset = 0.6;
    tq47::StoreAllToImage(changed);
    CompareDialog compare(tq47::Tr("Compare with Radio"), tq47::Tr("Radio"), tq47::Tr("Document"),
                          tq47::CompareDocuments(doc, changed), parent);
    return visit(compare, "dialog_compare_with_radio") && ok;
}

// Radio > Program Several Radios as it opens, on the leads of the settings.
bool FleetDialogs(CTQ47App& app, const tq47::RadioData& plan, QWidget* parent, const Visit& visit) {
    // The scratch backup folder belongs to VisitFleetDialog and is gone once this returns.
    return VisitFleetDialog(app, plan, app.Settings(), parent,
                            [&](FleetDialog& dialog) { return visit(dialog, "dialog_program_several_radios"); });
}

// The access gauge of a transfer under way.
bool GaugeDialog(QWidget* parent, const Visit& visit) {
    // Range 100 and position 40: the bar stands at 40 of 100 steps, a transfer under way.
    CAccessGaugeDlg gauge(parent);
    gauge.OnPrompt(tq47::kMsgPleaseWait);
    gauge.OnRange(100);
    gauge.OnPos(40);
    return visit(gauge, "dialog_access_gauge");
}

}  // namespace

bool VisitDialogs(CTQ47App& app, const Visit& visit) {
    QWidget* frame = app.MainFrame();
    // A copy with the working objects stored: the document stays untouched.
    tq47::RadioData doc = app.Doc().Data();
    tq47::StoreAllToImage(doc);
    bool ok = true;
    {
        AboutDialog about(frame);
        ok = visit(about, "about") && ok;
        GetStartedDialog started(frame);
        ok = visit(started, "get_started") && ok;
        PasswordDialog password(frame);
        ok = visit(password, "password") && ok;
        const auto& s = app.Settings();
        // The port list is read once, as the dialog is built.
        ConfigurationDialog config(s.comPort, s.portPaths, AvailablePorts(), frame);
        ok = visit(config, "configuration") && ok;
    }
    ok = EveryParameterDialog(doc, frame, visit) && ok;
    ok = EditorDialogs(app, doc, frame, visit) && ok;
    ok = FileDataDialogs(doc, frame, visit) && ok;
    ok = InterchangeDialogs(doc, frame, visit) && ok;
    ok = FleetDialogs(app, doc, frame, visit) && ok;
    ok = GaugeDialog(frame, visit) && ok;
    return ok;
}

bool VisitFleetDialog(CTQ47App& app, const tq47::RadioData& plan, const tq47::AppSettings& settings, QWidget* parent,
                      const std::function<bool(FleetDialog& dialog)>& visit) {
    // QTemporaryDir removes the folder and its contents when it goes out of scope at the end of
    // this call, after `visit` has returned.
    QTemporaryDir backups;
    tq47::FleetOptions options;
    options.verify = true;
    options.backupFolder = backups.path().toStdString();
    QtPrompter prompter;
    const std::string& name = app.Doc().FileName();
    // A document never saved (kNoFileName) passes an empty name; otherwise only the file name goes
    // in, without its folder.
    FleetDialog dialog(plan, name == tq47::kNoFileName ? QString() : QFileInfo(QString::fromStdString(name)).fileName(),
                       tq47::FleetLeadChoices(settings, AvailablePorts(), tq47::ResolveDevicePath), options, prompter,
                       parent);
    // The prompter is parented on the fleet dialog, so the messages asked for from within it stand
    // over that dialog.
    prompter.SetParent(&dialog);
    return visit(dialog);
}
