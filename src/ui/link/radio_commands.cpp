#include "ui/link/radio_commands.h"

#include <QDialog>

#include "core/document/document.h"
#include "core/link/transfer_job.h"
#include "ui/link/radio_link.h"

void RadioCommands::Upload() {
    doc_.BeforeUpload();
    tq47::TransferJob job{tq47::kModeUpload, doc_.Data().image};
    const int result = link_.Run(job);
    doc_.Data().image = job.image;
    doc_.OnUploadFinished(result == QDialog::Accepted);
}

void RadioCommands::Download() {
    if (!doc_.BeforeDownload()) return;
    tq47::TransferJob job{tq47::kModeDownload, doc_.Data().image, doc_.Data().hardware.band};
    link_.Run(job);
    doc_.Data().image = job.image;
    doc_.OnDownloadFinished();
}
