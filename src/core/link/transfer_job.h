// One run of the access gauge: the transfer mode the Radio command chose and
// what its procedure works on. The worker owns the job while it runs; the
// command copies the image back into the document after the worker ended.
#pragma once

#include <string>

#include "core/image/radio_image.h"
#include "core/link/transfer.h"

namespace tq47 {

enum TransferMode : int {
    kModeUpload = 0,              // UploadImage
    kModeDownload = 1,            // DownloadImage
    kModeUploadForAlignment = 2,  // UploadForAlignment
    kModeWriteChannelBlocks = 3,  // WriteChannelBlocks
};

struct TransferJob {
    TransferMode mode = kModeUpload;
    RadioImage image{};            // the document's image as the procedure reads and writes it
    int band = 0;                  // mode 1: the band of the hardware parameters
    int allocatedChannels = 0;     // mode 3
    std::string requiredSerial{};  // mode 1: refuse a radio of another serial number (empty: any)
    bool radioRestarted = false;   // mode 3: the radio confirmed the restart at the end
    int blocksWritten = 0;         // mode 3: the blocks from block 6 on that the radio acknowledged
    bool partlyWritten = false;    // mode 1: it ended after the radio took blocks (kMsgPartlyWritten)
};

// A mode from 0 to 3 has a procedure; any other value (one cast from an
// integer) starts nothing.
bool HasProcedure(TransferMode mode);
// Runs the procedure of the job's mode to its own end.
TransferResult RunTransferJob(TransferJob& job, TransferContext& ctx);

}  // namespace tq47
