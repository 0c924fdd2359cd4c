/*
 * Maps a job's mode to its transfer procedure, handing each procedure the job's image and the job
 * fields that mode reads or fills in.
 */
#include "core/link/transfer_job.h"

#include "core/link/clone.h"

namespace tq47 {

bool HasProcedure(TransferMode mode) { return mode >= kModeUpload && mode <= kModeWriteChannelBlocks; }

TransferResult RunTransferJob(TransferJob& job, TransferContext& ctx) {
    // Copied into the context first, because the procedures take the required serial from there.
    ctx.requiredSerial = job.requiredSerial;
    switch (job.mode) {
    case kModeUpload: return UploadImage(ctx, job.image);
    case kModeDownload: return DownloadImage(ctx, job.image, job.band, &job.partlyWritten);
    case kModeUploadForAlignment: return UploadForAlignment(ctx, job.image);
    case kModeWriteChannelBlocks:
        return WriteChannelBlocks(ctx, job.image, job.allocatedChannels, &job.radioRestarted, &job.blocksWritten);
    default: return TransferResult::Cancelled;
    }
}

}  // namespace tq47
