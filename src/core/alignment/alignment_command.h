// Radio > Alignment around its dialogs:
//
//   1. the upload for alignment (mode 2), which leaves the link open;
//   2. command mode;
//   3. the ALIGNMENT dialog, or a script (tq47 align);
//   4. on OK: the D/A store when a D/A value was confirmed, command mode
//      again, the channel-block write (mode 3), which restarts the radio;
//   5. always: the document's image as it was before step 1, reloaded.
//
// AlignmentCommand holds the steps' state for a caller that runs them one
// by one (the window program: the transfers behind the access gauge, the
// exchanges on its worker); RunAlignment runs them all on one thread (the
// command line, tests). Every step that talks to the radio is a function on
// the link's Transport with a cancel token, as in alignment_protocol.h.
//
// The alignment works on a copy of the document loaded from the radio's
// memory, never on the document: whatever happens, the document's image is
// byte for byte what it was once its working objects were stored into it.
#pragma once

#include <memory>
#include <optional>

#include "core/alignment/alignment_protocol.h"
#include "core/alignment/alignment_state.h"
#include "core/document/radio_data.h"
#include "core/link/transfer.h"
#include "core/link/transfer_job.h"

namespace tq47 {

class AlignmentCommand {
public:
    // Stores the document's working objects into its image first, as a
    // download does, so edits not yet stored are kept, and sets the image
    // aside. `document` must outlive the command.
    explicit AlignmentCommand(RadioData& document);
    // Restores the document if Restore() was not called.
    ~AlignmentCommand();
    AlignmentCommand(const AlignmentCommand&) = delete;
    AlignmentCommand& operator=(const AlignmentCommand&) = delete;

    // Step 1: the job of the upload for alignment.
    TransferJob UploadJob() const;
    // Its end. True only when it completed, that is when all 57 blocks
    // arrived: then the working copy holds the radio's memory and the state
    // is made. Otherwise nothing may be sent to the radio: close the link.
    bool UploadEnded(TransferResult result, const RadioImage& image);

    // Steps 2 and 4: the radio into command mode (three seconds). False when
    // the cancel request ended the wait; the radio counts as in command mode
    // from the first byte on, so LeaveCommandMode is due either way.
    bool EnterCommandMode(Transport& port, const CancelToken& cancel);
    bool InCommandMode() const { return inCommandMode_; }

    // The state the dialogs work on; valid after UploadEnded gave true.
    CAlignment& State() { return *state_; }
    RadioData& Working() { return working_; }

    // Step 4: the D/A store, when a D/A value was confirmed; the message to
    // show (on an OK that goes on regardless) when it did not store it.
    std::optional<int> SaveAdjustData(Transport& port, const CancelToken& cancel);
    // The channel-block write's job, and its end.
    TransferJob ChannelBlocksJob() const;
    void ChannelBlocksEnded(const TransferJob& job);

    // Every way out once command mode was entered (Cancel, an error, a
    // cancel request, the dialog closed, and after a channel-block write
    // that did not restart the radio): an open item ends unconfirmed, then
    // the radio is restarted, trying a few times. False when the radio did
    // not take the restart: show kMsgRadioNotRestarted (switch it off and
    // on). `abandon` stops the tries early (a second cancel request).
    bool LeaveCommandMode(Transport& port, const CancelToken& abandon);

    // Something was written into the radio (a D/A value, channel blocks):
    // the document no longer holds what the radio does.
    bool WroteToRadio() const { return wrote_; }
    // What the radio holds now, as far as this alignment knows.
    const RadioImage& RadioMemory() const { return working_.image; }
    // The D/A word went into the radio (its checksum may not have).
    bool DaWordWritten() const { return daWritten_; }
    // The channel blocks the radio acknowledged, from block 6 on.
    int ChannelBlocksWritten() const { return blocksWritten_; }

    // Step 5: the document's image back as it was, its working objects
    // reloaded and the first group current. Idempotent.
    void Restore();

private:
    RadioData& document_;
    RadioImage saved_;
    RadioData working_;
    std::unique_ptr<CAlignment> state_;
    bool inCommandMode_ = false;
    bool wrote_ = false;
    bool daWritten_ = false;
    int blocksWritten_ = 0;
    bool restored_ = false;
};

// What decides between command-mode entry and the channel-block write: the
// ALIGNMENT dialog in the window, a script on the command line.
class AlignmentDialogs {
public:
    enum class End {
        kOk,      // store and write
        kCancel,  // the user cancelled: nothing is written
        kFailed,  // it could not go on (it said why): nothing is written
        kDone,    // it only looked (tq47 align --show): nothing to write, no cancel
    };
    virtual ~AlignmentDialogs() = default;
    // After the upload, before anything is sent: false stops the sequence
    // there (it said why), and nothing reaches the radio.
    virtual bool Ready(CAlignment& state) {
        (void)state;
        return true;
    }
    // Runs on the link's thread with the radio in command mode. An item it
    // leaves open is ended unconfirmed by the sequence.
    virtual End Run(CAlignment& state, Transport& port, const CancelToken& cancel) = 0;
};

struct AlignmentOutcome {
    // Completed: OK, stored and written, the radio restarted. Failed: a
    // message said why. Cancelled: by the user (Cancel or a cancel request).
    TransferResult result = TransferResult::Failed;
    bool wroteToRadio = false;  // offer the upload (CTQ47Doc::OnAlignmentFinished)
    RadioImage radioMemory{};   // what the radio holds when it did
    // Every write of the OK path was acknowledged: the D/A word and checksum
    // (when a D/A value was confirmed) and every channel block. Only then
    // does the radio surely hold the new alignment; a restart it did not
    // take afterwards does not change that.
    bool allWritten = false;
    bool daWordWritten = false;    // the D/A word went in (see AdjustSave)
    int channelBlocksWritten = 0;  // acknowledged, from block 6 on
};

// The whole sequence on the caller's thread. Messages go to the context's
// observer; the link is closed and the document restored at every end.
// `abandon` is the token the ways out of command mode look at (never set on
// the command line: a second Ctrl+C ends the program).
AlignmentOutcome RunAlignment(RadioData& document, TransferContext& ctx, AlignmentDialogs& dialogs,
                              const CancelToken& abandon);

}  // namespace tq47
