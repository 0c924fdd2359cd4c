// Every dialog of the window program that stands on its own, built on the
// open document. The screenshots tool renders each and the accessibility
// test walks each, so a dialog added here is covered by both.
#pragma once

#include <QString>
#include <functional>

class CTQ47App;
class FleetDialog;
class QDialog;
class QWidget;
namespace tq47 {
struct AppSettings;
struct RadioData;
}  // namespace tq47

// Builds each dialog in turn over the main window and hands it to `visit`
// with the name its screenshot goes by ("dialog_power_saving"); the dialog
// is gone when `visit` returns. The document is left as it was. False when
// a dialog could not be built or a visit returned false.
bool VisitDialogs(CTQ47App& app, const std::function<bool(QDialog& dialog, const QString& name)>& visit);

// Radio > Program Several Radios on `plan` as the open document names it,
// with the leads of `settings`, verifying, its backups in a scratch folder
// that lasts as long as `visit`.
bool VisitFleetDialog(CTQ47App& app, const tq47::RadioData& plan, const tq47::AppSettings& settings, QWidget* parent,
                      const std::function<bool(FleetDialog& dialog)>& visit);
