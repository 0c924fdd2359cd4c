/*
 * Drives the radio alignment as a step machine: each handler takes the result of the I/O that
 * Step() named, records it in outcome_ and picks the next step, and RunAlignment runs that I/O on
 * one thread until kEnded. The constructor stores the document and sets its image aside. All
 * further work happens on working_, a copy that the upload replaces with the radio's memory and
 * that the CAlignment in state_ edits. Endings go through Finish, which routes to the restart once
 * command mode was entered and otherwise to End. End, or the destructor if End never ran, puts the
 * saved image back into the document and reloads it. Messages queue in messages_ until
 * TakeMessages empties them.
 */
#include "core/alignment/alignment_sequence.h"

#include <utility>

#include "core/base/string_table.h"
#include "core/document/document.h"
#include "core/link/command.h"

namespace tq47 {

AlignmentSequence::AlignmentSequence(RadioData& document) : document_(document) {
    // Edits of the grid not yet stored would be lost when the image is
    // restored at the end.
    StoreAllToImage(document_);
    // Taken after the store, so saved_ includes edits that were only in the working objects; End
    // and the destructor put exactly this image back.
    saved_ = document_.image;
    // working_ is a full copy: the CAlignment built on it later edits only the copy, never the
    // document.
    working_ = document_;
}

AlignmentSequence::~AlignmentSequence() {
    // End sets restored_, so the document is reloaded once; this path only covers a sequence
    // destroyed before kEnded.
    if (restored_) return;
    document_.image = saved_;
    LoadAllFromImage(document_);
    SelectGroup(document_, 0);
}

// std::exchange hands out the queue and leaves messages_ empty, so each message is shown once.
std::vector<AlignmentMessage> AlignmentSequence::TakeMessages() { return std::exchange(messages_, {}); }

TransferJob AlignmentSequence::UploadJob() const {
    TransferJob job;
    job.mode = kModeUploadForAlignment;
    // RunAlignment passes this job's image back to UploadEnded as the radio's memory once the
    // transfer has run.
    job.image = saved_;
    return job;
}

void AlignmentSequence::UploadEnded(TransferResult result, const RadioImage& image, bool portOpen) {
    // Any result other than Completed or Cancelled is reported as Failed; command mode was not
    // entered yet, so Finish goes straight to End.
    if (result != TransferResult::Completed) {
        // A failed or cancelled upload: nothing goes to the radio.
        Finish(result == TransferResult::Cancelled ? TransferResult::Cancelled : TransferResult::Failed);
        return;
    }
    working_.image = image;
    working_.fileLoaded = false;
    working_.uploaded = true;
    LoadAllFromImage(working_);
    SelectGroup(working_, 0);
    // state_ exists only from here on, so State() is usable only after a completed upload.
    state_ = std::make_unique<CAlignment>(working_);
    state_->LoadState(working_.cursor.group);
    // state_ is already built, but inCommandMode_ is still false, so Finish ends at once with the
    // message queued.
    if (!portOpen) {
        messages_.push_back({kMsgComPortProblem, {}});
        Finish(TransferResult::Failed);
        return;
    }
    step_ = AlignmentStep::kCheck;
}

void AlignmentSequence::Checked(bool ready) {
    if (!ready) {
        Finish(TransferResult::Failed);
        return;
    }
    step_ = AlignmentStep::kEnterCommandMode;
}

bool AlignmentSequence::EnterCommandMode(Transport& port, const CancelToken& cancel) {
    return tq47::EnterCommandMode(port, &cancel);
}

void AlignmentSequence::CommandModeEntered(bool entered) {
    // Set even when the entry failed: the radio counts as in command mode from the first byte, so
    // Finish must route to the restart.
    inCommandMode_ = true;
    if (!entered) {
        Finish(TransferResult::Cancelled);
        return;
    }
    // Both entry steps share this handler: the first entry leads to the dialog, the re-entry after
    // OK leads to the channel-block write.
    step_ = step_ == AlignmentStep::kEnterCommandMode ? AlignmentStep::kDialog : AlignmentStep::kWriteChannelBlocks;
}

void AlignmentSequence::DialogEnded(AlignmentEnd end, bool cancelled, bool channelChanged) {
    // A cancel request wins over whatever the dialog returned; only kOk gets past these three
    // lines.
    if (cancelled || end == AlignmentEnd::kCancel) return Finish(TransferResult::Cancelled);
    if (end == AlignmentEnd::kFailed) return Finish(TransferResult::Failed);
    if (end == AlignmentEnd::kDone) return Finish(TransferResult::Completed);
    outcome_.channelChanged = channelChanged;
    // A confirmed D/A value is its own word in the radio: it goes in before
    // the channel blocks.
    step_ = state_->daChanged ? AlignmentStep::kStoreAdjustData : AlignmentStep::kReenterCommandMode;
}

AdjustSave AlignmentSequence::StoreAdjustData(Transport& port, const CancelToken& cancel) {
    return SaveAdjustData(*state_, port, cancel);
}

void AlignmentSequence::AdjustDataStored(AdjustSave result, bool cancelled) {
    std::optional<int> message;
    switch (result) {
    case AdjustSave::kSaved: outcome_.wroteToRadio = outcome_.daWordWritten = true; break;
    case AdjustSave::kNotChanged:
        // Nothing was stored and the user did not wait: as Cancel.
        if (cancelled) {
            // Cleared so OfferUploadAfterAlignment does not report a changed channel for an OK
            // that did not go on.
            outcome_.channelChanged = false;
            return Finish(TransferResult::Cancelled);
        }
        message = kMsgDaNotStored;
        break;
    case AdjustSave::kRestored: message = kMsgDaRestored; break;
    case AdjustSave::kInconsistent:
        outcome_.wroteToRadio = outcome_.daWordWritten = true;
        message = kMsgDaInconsistent;
        break;
    }
    // The OK goes on regardless: the channel blocks hold the other values.
    if (message) {
        messages_.push_back({*message, {}});
        // This flag later turns a completed channel write into Failed; for example, kRestored
        // followed by a completed write ends Failed with allWritten false.
        daNotAcknowledged_ = true;
    }
    step_ = AlignmentStep::kReenterCommandMode;
}

TransferJob AlignmentSequence::ChannelBlocksJob() const {
    TransferJob job;
    job.mode = kModeWriteChannelBlocks;
    job.image = working_.image;
    job.band = working_.hardware.band;
    job.allocatedChannels = working_.channels.AllocatedChannels();
    return job;
}

void AlignmentSequence::ChannelBlocksEnded(TransferResult result, const TransferJob& job) {
    // Whatever the end: any block may have gone in before an error or a cancel.
    outcome_.wroteToRadio = true;
    outcome_.channelBlocksWritten = job.blocksWritten;
    // The write restarted the radio itself, so Finish goes to End without the leave step.
    if (job.radioRestarted) inCommandMode_ = false;
    outcome_.allWritten = result == TransferResult::Completed && !daNotAcknowledged_;
    // Completed with an unacknowledged D/A store becomes Failed; Failed or Cancelled pass through
    // unchanged.
    Finish(result == TransferResult::Completed && daNotAcknowledged_ ? TransferResult::Failed : result);
}

bool AlignmentSequence::LeaveCommandMode(Transport& port, const CancelToken& abandon) {
    // An item the dialog left open (openItem not -1) is ended unconfirmed before the restart;
    // state_ is checked because it is null until a completed upload.
    if (state_ && state_->openItem >= 0) EndItem(*state_, port, abandon, state_->openItem, false, 0);
    return RestartRadio(port, &abandon);
}

void AlignmentSequence::LeftCommandMode(bool left, bool disconnected, const std::string& portName) {
    if (left) {
        inCommandMode_ = false;
    } else {
        // The user has to switch the radio off and on.
        if (disconnected) messages_.push_back({kMsgPortDisconnected, portName});
        messages_.push_back({kMsgRadioNotRestarted, {}});
        // Only a Completed result is downgraded; a Failed or Cancelled one keeps its cause. End
        // runs either way.
        if (outcome_.result == TransferResult::Completed) outcome_.result = TransferResult::Failed;
    }
    End();
}

void AlignmentSequence::Finish(TransferResult result) {
    outcome_.result = result;
    if (inCommandMode_) {
        step_ = AlignmentStep::kLeaveCommandMode;
    } else {
        End();
    }
}

void AlignmentSequence::End() {
    step_ = AlignmentStep::kEnded;
    // Captured before the restore: the uploaded memory plus every StoreValue edit, which is what
    // the radio was sent.
    outcome_.radioMemory = working_.image;
    restored_ = true;
    document_.image = saved_;
    LoadAllFromImage(document_);
    SelectGroup(document_, 0);
}

AlignmentOutcome RunAlignment(RadioData& document, TransferContext& ctx, AlignmentDialogs& dialogs,
                              const CancelToken& abandon) {
    AlignmentSequence sequence(document);
    // Null until the upload; every later step that dereferences it is reached only after
    // UploadEnded saw the port open.
    Transport* port = nullptr;
    while (sequence.Step() != AlignmentStep::kEnded) {
        switch (sequence.Step()) {
        case AlignmentStep::kUpload: {
            TransferJob job = sequence.UploadJob();
            const TransferResult result = RunTransferJob(job, ctx);
            port = ctx.link.Port();
            sequence.UploadEnded(result, job.image, port != nullptr);
            break;
        }
        case AlignmentStep::kCheck: sequence.Checked(dialogs.Ready(sequence.State())); break;
        case AlignmentStep::kEnterCommandMode:
        case AlignmentStep::kReenterCommandMode:
            sequence.CommandModeEntered(AlignmentSequence::EnterCommandMode(*port, ctx.cancel));
            break;
        case AlignmentStep::kDialog: {
            const AlignmentEnd end = dialogs.Run(sequence.State(), *port, ctx.cancel);
            sequence.DialogEnded(end, ctx.cancel.Cancelled());
            break;
        }
        case AlignmentStep::kStoreAdjustData: {
            const AdjustSave saved = sequence.StoreAdjustData(*port, ctx.cancel);
            sequence.AdjustDataStored(saved, ctx.cancel.Cancelled());
            break;
        }
        case AlignmentStep::kWriteChannelBlocks: {
            TransferJob job = sequence.ChannelBlocksJob();
            const TransferResult result = RunTransferJob(job, ctx);
            sequence.ChannelBlocksEnded(result, job);
            break;
        }
        case AlignmentStep::kLeaveCommandMode: {
            const bool left = sequence.LeaveCommandMode(*port, abandon);
            // Disconnected is asked only when the restart failed, for the extra message naming the
            // port.
            sequence.LeftCommandMode(left, !left && port->Disconnected(), port->Name());
            break;
        }
        case AlignmentStep::kEnded: break;
        }
        // Messages are flushed after every step, in the order the handlers queued them.
        for (const AlignmentMessage& m : sequence.TakeMessages())
            ctx.observer.Message(m.id, m.insert, MessageIcon::Stop);
    }
    // Closed once the loop reaches kEnded, whatever the result.
    ctx.link.CloseLink();
    return sequence.Outcome();
}

bool OfferUploadAfterAlignment(CTQ47Doc& doc, const AlignmentOutcome& outcome) {
    // The radio's memory is passed only when something may have gone into the radio; otherwise
    // null.
    return doc.OnAlignmentFinished(outcome.wroteToRadio ? &outcome.radioMemory : nullptr, outcome.channelChanged);
}

}  // namespace tq47
