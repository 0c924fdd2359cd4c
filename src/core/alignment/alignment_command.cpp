/*
 * Runs the Radio > Alignment sequence against a working copy of the document. AlignmentCommand
 * keeps what the steps share: the image set aside, the working copy loaded from the radio, the
 * CAlignment state, whether the radio is in command mode, and what was written. RunAlignment
 * drives the steps in order: upload, UploadEnded, the dialogs' Ready, command mode, the dialogs'
 * Run, and on kOk the D/A store, command mode again and the channel-block write. Every end after a
 * good upload goes through one finish lambda: it leaves command mode, closes the link, fills the
 * outcome and restores the document. Restore is guarded by a flag, so an explicit call and the
 * destructor restore only once.
 */
#include "core/alignment/alignment_command.h"

#include "core/base/string_table.h"
#include "core/link/command.h"

namespace tq47 {

// The image is copied only after the store, so saved_ holds the edits; working_ is a full copy
// that the upload later overwrites.
AlignmentCommand::AlignmentCommand(RadioData& document) : document_(document) {
    // Edits of the grid not yet stored would be lost when the image is
    // restored at the end.
    StoreAllToImage(document_);
    saved_ = document_.image;
    working_ = document_;
}

// Covers any path that returns without calling Restore; the flag in Restore makes a second call do
// nothing.
AlignmentCommand::~AlignmentCommand() { Restore(); }

TransferJob AlignmentCommand::UploadJob() const {
    TransferJob job;
    job.mode = kModeUploadForAlignment;
    // The job starts from the image set aside; UploadEnded takes the image the job holds when it
    // ends.
    job.image = saved_;
    return job;
}

bool AlignmentCommand::UploadEnded(TransferResult result, const RadioImage& image) {
    // On any other result the working copy and the state stay as they were and state_ stays empty,
    // so State() must not be used.
    if (result != TransferResult::Completed) return false;
    // The working copy is marked as uploaded rather than loaded from a file.
    working_.image = image;
    working_.fileLoaded = false;
    working_.uploaded = true;
    LoadAllFromImage(working_);
    SelectGroup(working_, 0);
    // The state is built on the working copy after its objects are loaded from the radio's image;
    // LoadState takes the group that SelectGroup made current, group 0.
    state_ = std::make_unique<CAlignment>(working_);
    state_->LoadState(working_.cursor.group);
    return true;
}

bool AlignmentCommand::EnterCommandMode(Transport& port, const CancelToken& cancel) {
    // The flag is set before the attempt: the radio counts as in command mode from the first byte,
    // so a cancelled entry still needs LeaveCommandMode.
    inCommandMode_ = true;
    return tq47::EnterCommandMode(port, &cancel);
}

std::optional<int> AlignmentCommand::SaveAdjustData(Transport& port, const CancelToken& cancel) {
    // Nothing to store when there is no state or no D/A value changed.
    if (!state_ || !state_->daChanged) return std::nullopt;
    switch (tq47::SaveAdjustData(*state_, port, cancel)) {
    // kSaved and kInconsistent both mean the D/A word reached the radio, so both count as written;
    // kInconsistent still returns a message. A value outside the cases falls to kMsgDaNotStored
    // below.
    case AdjustSave::kSaved: wrote_ = daWritten_ = true; return std::nullopt;
    case AdjustSave::kNotChanged: return kMsgDaNotStored;
    case AdjustSave::kRestored: return kMsgDaRestored;
    case AdjustSave::kInconsistent: wrote_ = daWritten_ = true; return kMsgDaInconsistent;
    }
    return kMsgDaNotStored;
}

TransferJob AlignmentCommand::ChannelBlocksJob() const {
    TransferJob job;
    job.mode = kModeWriteChannelBlocks;
    job.image = working_.image;
    job.band = working_.hardware.band;
    job.allocatedChannels = working_.channels.AllocatedChannels();
    return job;
}

void AlignmentCommand::ChannelBlocksEnded(const TransferJob& job) {
    // Whatever the end: any block may have gone in before an error or a cancel.
    wrote_ = true;
    blocksWritten_ = job.blocksWritten;
    // A write that restarted the radio has already left command mode, so no further restart is
    // due.
    if (job.radioRestarted) inCommandMode_ = false;
}

bool AlignmentCommand::LeaveCommandMode(Transport& port, const CancelToken& abandon) {
    if (!inCommandMode_) return true;
    // An item still open is ended unconfirmed before the restart.
    if (state_ && state_->openItem >= 0) EndItem(*state_, port, abandon, state_->openItem, false, 0);
    // When the restart fails, inCommandMode_ stays true.
    if (!RestartRadio(port, &abandon)) return false;
    inCommandMode_ = false;
    return true;
}

void AlignmentCommand::Restore() {
    if (restored_) return;
    restored_ = true;
    document_.image = saved_;
    LoadAllFromImage(document_);
    SelectGroup(document_, 0);
}

AlignmentOutcome RunAlignment(RadioData& document, TransferContext& ctx, AlignmentDialogs& dialogs,
                              const CancelToken& abandon) {
    AlignmentOutcome out;
    AlignmentCommand command(document);
    TransferJob upload = command.UploadJob();
    // RunTransferJob fills upload.image, which UploadEnded then takes.
    const TransferResult uploaded = RunTransferJob(upload, ctx);
    if (!command.UploadEnded(uploaded, upload.image)) {
        // A failed or cancelled upload: nothing goes to the radio.
        ctx.link.CloseLink();
        command.Restore();
        // Every unfinished result other than Cancelled is reported as Failed.
        out.result = uploaded == TransferResult::Cancelled ? TransferResult::Cancelled : TransferResult::Failed;
        return out;
    }
    Transport* port = ctx.link.Port();
    // A failed exit from command mode turns Completed into Failed but keeps Cancelled or Failed; a
    // lost port is reported before the not-restarted message.
    auto finish = [&](TransferResult result) {
        if (port && command.InCommandMode() && !command.LeaveCommandMode(*port, abandon)) {
            if (port->Disconnected()) ctx.observer.Message(kMsgPortDisconnected, port->Name(), MessageIcon::Stop);
            ctx.observer.Message(kMsgRadioNotRestarted, {}, MessageIcon::Stop);
            if (result == TransferResult::Completed) result = TransferResult::Failed;
        }
        ctx.link.CloseLink();
        out.result = result;
        out.wroteToRadio = command.WroteToRadio();
        out.radioMemory = command.RadioMemory();
        out.daWordWritten = command.DaWordWritten();
        out.channelBlocksWritten = command.ChannelBlocksWritten();
        command.Restore();
        return out;
    };
    // Without a port nothing is sent: finish finds the radio not in command mode and only closes
    // the link.
    if (!port) {
        ctx.observer.Message(kMsgComPortProblem, {}, MessageIcon::Stop);
        return finish(TransferResult::Failed);
    }
    // A false Ready stops before command mode, so nothing reaches the radio.
    if (!dialogs.Ready(command.State())) return finish(TransferResult::Failed);
    // A cancelled entry still goes through finish, which restarts the radio because the flag is
    // already set.
    if (!command.EnterCommandMode(*port, ctx.cancel)) return finish(TransferResult::Cancelled);

    const AlignmentDialogs::End end = dialogs.Run(command.State(), *port, ctx.cancel);
    // A cancel request wins over whatever Run returned, even kOk.
    if (ctx.cancel.Cancelled() || end == AlignmentDialogs::End::kCancel) return finish(TransferResult::Cancelled);
    if (end == AlignmentDialogs::End::kFailed) return finish(TransferResult::Failed);
    if (end == AlignmentDialogs::End::kDone) return finish(TransferResult::Completed);

    bool failed = false;
    // A message means the D/A value was not stored cleanly. After a cancel with nothing stored the
    // sequence ends as Cancelled; otherwise the message is shown, the channel blocks are still
    // written, and the end is Failed.
    if (const auto message = command.SaveAdjustData(*port, ctx.cancel)) {
        if (ctx.cancel.Cancelled() && *message == kMsgDaNotStored) return finish(TransferResult::Cancelled);
        ctx.observer.Message(*message, {}, MessageIcon::Stop);
        failed = true;
    }
    if (!command.EnterCommandMode(*port, ctx.cancel)) return finish(TransferResult::Cancelled);
    TransferJob blocks = command.ChannelBlocksJob();
    const TransferResult written = RunTransferJob(blocks, ctx);
    // Called whatever the result, since blocks may have gone in before an error or a cancel.
    command.ChannelBlocksEnded(blocks);
    out.allWritten = written == TransferResult::Completed && !failed;
    // A completed write after a failed D/A store still ends as Failed, and allWritten above is
    // false.
    if (written == TransferResult::Completed && failed) return finish(TransferResult::Failed);
    return finish(written);
}

}  // namespace tq47
