// Radio > Alignment as a step machine:
//
//   1. the upload for alignment (mode 2), which leaves the link open;
//   2. a look before anything is sent (tq47 align refuses a bad request);
//   3. command mode;
//   4. the ALIGNMENT dialog, or a script (tq47 align);
//   5. on OK: the D/A store when a D/A value was confirmed, command mode
//      again, the channel-block write (mode 3), which restarts the radio;
//   6. at every end once command mode was entered: an open item ended
//      unconfirmed and the radio restarted;
//   7. always: the link closed and the document's image as it was before
//      step 1, reloaded.
//
// AlignmentSequence holds the order of the steps and every decision between
// them; a front end only does the I/O of the step Step() names (a transfer,
// an exchange on the port, the dialog) and reports its result, and shows
// the messages TakeMessages() hands out. The window program runs the
// transfers behind the access gauge and the exchanges on a worker;
// RunAlignment runs them all on one thread (the command line, tests). The
// exchanges are functions on the link's Transport with a cancel token, as in
// alignment_protocol.h; they touch the radio and the working state only,
// never the step.
//
// The alignment works on a copy of the document loaded from the radio's
// memory, never on the document: whatever happens, the document's image is
// byte for byte what it was once its working objects were stored into it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/alignment/alignment_protocol.h"
#include "core/alignment/alignment_state.h"
#include "core/document/radio_data.h"
#include "core/link/transfer.h"
#include "core/link/transfer_job.h"

namespace tq47 {

class CTQ47Doc;

enum class AlignmentStep {
    kUpload,              // run UploadJob() as a transfer; then UploadEnded
    kCheck,               // look at the request before anything is sent; then Checked
    kEnterCommandMode,    // the EnterCommandMode exchange; then CommandModeEntered
    kDialog,              // the ALIGNMENT dialog or the script; then DialogEnded
    kStoreAdjustData,     // the StoreAdjustData exchange; then AdjustDataStored
    kReenterCommandMode,  // the EnterCommandMode exchange again; then CommandModeEntered
    kWriteChannelBlocks,  // run ChannelBlocksJob() as a transfer; then ChannelBlocksEnded
    kLeaveCommandMode,    // the LeaveCommandMode exchange; then LeftCommandMode
    kEnded,               // close the link: Outcome() holds the end, the document is back
};

// How the dialog step ended.
enum class AlignmentEnd {
    kOk,      // store and write
    kCancel,  // the user cancelled: nothing is written
    kFailed,  // it could not go on (it said why): nothing is written
    kDone,    // it only looked (tq47 align --show): nothing to write, no cancel
};

// A message the sequence wants shown (stop icon): a string-table id and its
// "%1".
struct AlignmentMessage {
    int id = 0;
    std::string insert;
    bool operator==(const AlignmentMessage&) const = default;
};

struct AlignmentOutcome {
    // Completed: OK, stored and written, the radio restarted. Failed: a
    // message said why. Cancelled: by the user (Cancel or a cancel request).
    TransferResult result = TransferResult::Failed;
    bool wroteToRadio = false;  // offer the upload (OfferUploadAfterAlignment)
    RadioImage radioMemory{};   // what the radio holds when it did
    // Every write of the OK path was acknowledged: the D/A word and checksum
    // (when a D/A value was confirmed) and every channel block. Only then
    // does the radio surely hold the new alignment; a restart it did not
    // take afterwards does not change that.
    bool allWritten = false;
    bool daWordWritten = false;    // the D/A word went in (see AdjustSave)
    int channelBlocksWritten = 0;  // acknowledged, from block 6 on
    // The dialog changed the channel and ended with an OK that went on (the
    // document is marked modified).
    bool channelChanged = false;
};

class AlignmentSequence {
public:
    // Stores the document's working objects into its image first, as a
    // download does, so edits not yet stored are kept, and sets the image
    // aside. `document` must outlive the sequence.
    explicit AlignmentSequence(RadioData& document);
    // Restores the document if the sequence did not reach its end.
    ~AlignmentSequence();
    AlignmentSequence(const AlignmentSequence&) = delete;
    AlignmentSequence& operator=(const AlignmentSequence&) = delete;

    // The step whose I/O is due.
    AlignmentStep Step() const { return step_; }
    // The messages due since the last call, in order.
    std::vector<AlignmentMessage> TakeMessages();

    // kUpload: the job, and its end. Only a completed upload (all 57
    // blocks) with the port still open goes on; anything else sends
    // nothing more to the radio.
    TransferJob UploadJob() const;
    void UploadEnded(TransferResult result, const RadioImage& image, bool portOpen);

    // kCheck: false stops the sequence before anything is sent (the front
    // end said why).
    void Checked(bool ready);

    // kEnterCommandMode and kReenterCommandMode: the exchange (three
    // seconds; false when the cancel request ended the wait), and its end.
    // The radio counts as in command mode from the first byte on, so the
    // restart is due whatever the end.
    static bool EnterCommandMode(Transport& port, const CancelToken& cancel);
    void CommandModeEntered(bool entered);

    // kDialog: the state the dialogs work on (valid after a completed
    // upload), and the dialog's end; `cancelled` is a cancel request beside
    // it (Ctrl+C), `channelChanged` what the dialog says.
    CAlignment& State() { return *state_; }
    RadioData& Working() { return working_; }
    void DialogEnded(AlignmentEnd end, bool cancelled, bool channelChanged = false);

    // kStoreAdjustData: the D/A store exchange, and its end; `cancelled` when
    // the user did not wait for it.
    AdjustSave StoreAdjustData(Transport& port, const CancelToken& cancel);
    void AdjustDataStored(AdjustSave result, bool cancelled);

    // kWriteChannelBlocks: the job, and its end.
    TransferJob ChannelBlocksJob() const;
    void ChannelBlocksEnded(TransferResult result, const TransferJob& job);

    // kLeaveCommandMode: an open item ended unconfirmed, then the restart,
    // tried a few times; false when the radio did not take it. `abandon`
    // stops the tries early (a second cancel request). Then its end, with
    // whether the port was found disconnected and its name.
    bool LeaveCommandMode(Transport& port, const CancelToken& abandon);
    void LeftCommandMode(bool left, bool disconnected, const std::string& portName);

    // kEnded: how it ended. Valid once Step() is kEnded.
    const AlignmentOutcome& Outcome() const { return outcome_; }

private:
    // Where a step that ends the sequence goes: the restart when command
    // mode was entered, else the end.
    void Finish(TransferResult result);
    void End();

    RadioData& document_;
    RadioImage saved_;
    RadioData working_;
    std::unique_ptr<CAlignment> state_;
    AlignmentStep step_ = AlignmentStep::kUpload;
    std::vector<AlignmentMessage> messages_;
    AlignmentOutcome outcome_;
    bool inCommandMode_ = false;
    bool daNotAcknowledged_ = false;  // the D/A store said something went wrong
    bool restored_ = false;
};

// What decides between command-mode entry and the channel-block write on
// one thread: a script on the command line, a test.
class AlignmentDialogs {
public:
    using End = AlignmentEnd;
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

// The whole sequence on the caller's thread. Messages go to the context's
// observer; the link is closed and the document restored at every end.
// `abandon` is the token the ways out of command mode look at (never set on
// the command line: a second Ctrl+C ends the program).
AlignmentOutcome RunAlignment(RadioData& document, TransferContext& ctx, AlignmentDialogs& dialogs,
                              const CancelToken& abandon);

// After the sequence in the window program: the document told (it reloads,
// a changed channel marks it modified, it learns what the radio holds) and
// the user offered to read the radio; true when they want the upload.
bool OfferUploadAfterAlignment(CTQ47Doc& doc, const AlignmentOutcome& outcome);

}  // namespace tq47
