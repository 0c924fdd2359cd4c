/*
 * Runs the alignment as a loop over AlignmentSequence steps. Each pass does the radio I/O for the
 * current step and reports the result back, and the sequence picks the next step; the messages it
 * queued are shown after every pass. Uploads and channel-block writes use link_ directly.
 * Command-mode exchanges, the dialog and the D/A store use a CommandModeLink built on the port
 * opened after the upload. When the sequence ends, the link is closed and the outcome may lead to
 * an offered upload, which runs on radio_ if taken.
 */
#include "ui/alignment/alignment_feature.h"

#include <QDialog>
#include <memory>

#include "core/alignment/alignment_sequence.h"
#include "core/base/prompter.h"
#include "core/base/string_table.h"
#include "core/document/document.h"
#include "ui/alignment/alignment_dialog.h"
#include "ui/alignment/command_mode_link.h"
#include "ui/link/radio_commands.h"
#include "ui/link/radio_link.h"

void AlignmentFeature::Run() {
    using Step = tq47::AlignmentStep;
    // The outcome is declared outside the block so that it survives the sequence, which is
    // destroyed at the block's end.
    tq47::AlignmentOutcome outcome;
    {
        // Stores the grid's working objects into the image first and sets
        // the image aside: the alignment never changes the document.
        tq47::AlignmentSequence sequence(doc_.Data());
        tq47::Transport* port = nullptr;
        std::unique_ptr<CommandModeLink> exchanges;
        while (sequence.Step() != Step::kEnded) {
            switch (sequence.Step()) {
            case Step::kUpload: {
                tq47::TransferJob upload = sequence.UploadJob();
                link_.Run(upload);
                port = link_.OpenPort();
                if (port) exchanges = std::make_unique<CommandModeLink>(*port, parent_);
                // The sequence receives the transfer result, the uploaded image and whether a port
                // opened.
                sequence.UploadEnded(link_.LastResult(), upload.image, port != nullptr);
                break;
            }
            // The check step always reports success.
            case Step::kCheck: sequence.Checked(true); break;
            case Step::kEnterCommandMode:
            case Step::kReenterCommandMode: {
                bool entered = false;
                const bool waited = exchanges->Run(
                    [&entered](tq47::Transport& p, const tq47::CancelToken& cancel) {
                        entered = tq47::AlignmentSequence::EnterCommandMode(p, cancel);
                    },
                    tq47::kStrNowInitializing);
                // Entering command mode counts only if the wait completed and the radio answered.
                sequence.CommandModeEntered(waited && entered);
                break;
            }
            case Step::kDialog: {
                // OK ends the step from inside the dialog, the D/A store with
                // it while the dialog still says it is closing.
                CAlignmentDlg dialog(sequence, *exchanges, prompter_, parent_);
                // dialog_ points to the dialog only while exec is running.
                dialog_ = &dialog;
                dialog.exec();
                dialog_ = nullptr;
                // The dialog and its adjust dialogs set themselves as the link's owner, so the
                // owner is handed back to parent_ here.
                exchanges->SetOwner(parent_);
                // If the dialog closed without ending the step itself, through Cancel, Escape or
                // giving up, the step is ended here as Cancel.
                if (sequence.Step() == Step::kDialog) sequence.DialogEnded(tq47::AlignmentEnd::kCancel, false);
                break;
            }
            case Step::kStoreAdjustData: StoreAdjustData(sequence, *exchanges, prompter_); break;
            case Step::kWriteChannelBlocks: {
                tq47::TransferJob blocks = sequence.ChannelBlocksJob();
                link_.Run(blocks);
                sequence.ChannelBlocksEnded(link_.LastResult(), blocks);
                break;
            }
            case Step::kLeaveCommandMode: {
                // An open item ended, the radio restarted (Cancel in the busy
                // box gives up on a radio that does not answer).
                bool left = false;
                exchanges->Run(
                    [&sequence, &left](tq47::Transport& p, const tq47::CancelToken& abandon) {
                        left = sequence.LeaveCommandMode(p, abandon);
                    },
                    tq47::kStrNowLoading);
                // Whether the port disconnected is checked only when leaving command mode failed.
                sequence.LeftCommandMode(left, !left && port->Disconnected(), port->Name());
                break;
            }
            case Step::kEnded: break;
            }
            for (const tq47::AlignmentMessage& m : sequence.TakeMessages()) prompter_.Message(m.id, m.insert);
        }
        // exchanges is reset before link_.Close, because it was built on the port that link_
        // opened.
        exchanges.reset();
        link_.Close();
        outcome = sequence.Outcome();
    }
    // Offering the upload is decided from the outcome alone, after the sequence and link are gone.
    if (tq47::OfferUploadAfterAlignment(doc_, outcome)) radio_.Upload();
}
