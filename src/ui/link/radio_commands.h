// The Radio menu's Upload and Download (menu and toolbar): what they do to
// the document before and after the access gauge, and the link the gauge's
// procedures open on the configured COM port.
#pragma once

#include <QObject>
#include <memory>
#include <string>

#include "core/link/transfer_job.h"

class CAccessGaugeDlg;
class CMainFrame;
class CTQ47App;

class RadioCommands : public QObject {
    Q_OBJECT
public:
    // Connects Upload and Download to the frame's commands.
    RadioCommands(CTQ47App& app, CMainFrame& frame);
    ~RadioCommands() override;

    void Upload();
    void Download();
    // Runs the gauge in the job's mode on the configured port: Accepted or
    // Rejected (cancelled).
    int RunTransfer(tq47::TransferJob& job);

    CAccessGaugeDlg* Gauge() const { return gauge_; }

private:
    CTQ47App& app_;
    CAccessGaugeDlg* gauge_;
    std::string device_;
    std::string openError_;
    tq47::LinkHolder link_;
};
