#include "ui/alignment/alignment_feature.h"

#include <QDialog>
#include <QMessageBox>
#include <memory>

#include "core/alignment/alignment_command.h"
#include "core/base/string_table.h"
#include "core/document/document.h"
#include "ui/alignment/alignment_dialog.h"
#include "ui/alignment/command_link.h"
#include "ui/link/radio_commands.h"
#include "ui/link/radio_link.h"

namespace {

void Stop(QWidget* parent, int textId, const std::string& insert = {}) {
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(tq47::StringText(tq47::kStrAppTitle)),
                    QString::fromStdString(tq47::PlainText(tq47::FormatString(textId, insert))), QMessageBox::Ok,
                    parent);
    box.exec();
}

}  // namespace

void AlignmentFeature::Run() {
    bool wrote = false;
    bool channelChanged = false;
    tq47::RadioImage radioNow{};
    {
        // Stores the grid's working objects into the image first and sets
        // the image aside: the alignment never changes the document.
        tq47::AlignmentCommand command(doc_.Data());
        tq47::TransferJob upload = command.UploadJob();
        link_.Run(upload);
        // Only a completed upload (all 57 blocks) goes on; anything else
        // sends nothing more to the radio.
        tq47::Transport* port = link_.OpenPort();
        if (command.UploadEnded(link_.LastResult(), upload.image) && port) {
            auto commands = std::make_unique<CommandLink>(*port, parent_);
            const bool inCommandMode =
                commands->Run([&command](tq47::Transport& p,
                                         const tq47::CancelToken& cancel) { command.EnterCommandMode(p, cancel); },
                              tq47::kStrNowInitializing);
            if (inCommandMode) {
                CAlignmentDlg dialog(command, *commands, parent_);
                dialog_ = &dialog;
                const bool ok = dialog.exec() == QDialog::Accepted;
                dialog_ = nullptr;
                commands->SetOwner(parent_);
                channelChanged = ok && dialog.ChannelChanged();
                if (ok &&
                    commands->Run([&command](tq47::Transport& p,
                                             const tq47::CancelToken& cancel) { command.EnterCommandMode(p, cancel); },
                                  tq47::kStrNowInitializing)) {
                    tq47::TransferJob blocks = command.ChannelBlocksJob();
                    link_.Run(blocks);
                    command.ChannelBlocksEnded(blocks);
                }
            }
            // Every way out: an open item ended, the radio restarted (Cancel
            // in the busy box gives up on a radio that does not answer).
            if (command.InCommandMode()) {
                bool left = false;
                commands->Run(
                    [&command, &left](tq47::Transport& p, const tq47::CancelToken& abandon) {
                        left = command.LeaveCommandMode(p, abandon);
                    },
                    tq47::kStrNowLoading);
                if (!left) {
                    if (port->Disconnected()) Stop(parent_, tq47::kMsgPortDisconnected, port->Name());
                    Stop(parent_, tq47::kMsgRadioNotRestarted);
                }
            }
            commands.reset();
        }
        link_.Close();
        wrote = command.WroteToRadio();
        radioNow = command.RadioMemory();
        command.Restore();
    }
    if (doc_.OnAlignmentFinished(wrote ? &radioNow : nullptr, channelChanged)) radio_.Upload();
}
