#include "ui/link/radio_commands.h"

#include "core/app/app_settings.h"
#include "core/app/commands.h"
#include "core/link/serial_port.h"
#include "ui/app/main_frame.h"
#include "ui/app/tq47_app.h"
#include "ui/link/access_gauge.h"

RadioCommands::RadioCommands(CTQ47App& app, CMainFrame& frame)
    : QObject(&frame),
      app_(app),
      gauge_(new CAccessGaugeDlg(&frame)),
      // Opened by the procedure on the worker thread; the reason of a
      // failure waits there for the message box.
      link_([this] { return tq47::OpenSerialLink(device_, openError_); }) {
    namespace cmd = tq47::cmd;
    for (int command : {cmd::kUpload, cmd::kToolUpload}) frame.ConnectCommand(command, [this] { Upload(); });
    for (int command : {cmd::kDownload, cmd::kToolDownload}) frame.ConnectCommand(command, [this] { Download(); });
}

RadioCommands::~RadioCommands() = default;

int RadioCommands::RunTransfer(tq47::TransferJob& job) {
    const auto& settings = app_.Settings();
    const int port = tq47::ClampComPort(settings.comPort);
    device_ = tq47::DevicePathForPort(settings, port);
    openError_.clear();
    const TransferLink link{link_, std::to_string(port), device_, app_.Maintenance(), &openError_};
    // Upload and download close the link at every end; the alignment keeps
    // it open between its gauge runs.
    return gauge_->RunTransfer(job, link);
}

void RadioCommands::Upload() {
    tq47::CTQ47Doc& doc = app_.Doc();
    doc.BeforeUpload();
    tq47::TransferJob job{tq47::kModeUpload, doc.Data().image};
    const int result = RunTransfer(job);
    doc.Data().image = job.image;
    doc.OnUploadFinished(result == QDialog::Accepted);
}

void RadioCommands::Download() {
    tq47::CTQ47Doc& doc = app_.Doc();
    if (!doc.BeforeDownload()) return;
    tq47::TransferJob job{tq47::kModeDownload, doc.Data().image, doc.Data().hardware.band};
    RunTransfer(job);
    doc.Data().image = job.image;
    doc.OnDownloadFinished();
}
