// The four transfer procedures of the clone protocol. Each runs to its own
// end on the caller's thread (the window program's worker, or the command
// line's main thread), reports through the context's observer and polls its
// cancel token at every cancel check.
#pragma once

#include "core/image/radio_image.h"
#include "core/link/transfer.h"

namespace tq47 {

// Mode 0: reads all 57 blocks, checks the product code and, only when the
// whole upload succeeded, replaces `image`. Opens and closes the link.
TransferResult UploadImage(TransferContext& ctx, RadioImage& image);

// Mode 2: as mode 0 without the product-code check; leaves the link open.
TransferResult UploadForAlignment(TransferContext& ctx, RadioImage& image);

// Mode 1: checks the radio's product code in command mode, repairs its
// tuning block on band 0, and writes all 57 blocks of `image`. Clears the
// image's download-cleared bytes (memory_map.h) first. When the image's block 56 carries no accepted
// product code (a document that never came from a radio), the radio's own
// block 56 is sent in its place so the radio keeps its identity and tuning.
// Every end after command-mode entry restarts the radio or says to switch
// it off and on (kMsgRadioNotRestarted). `partlyWritten` (when given): the
// download did not complete after the radio took blocks of the image, so
// the radio holds part old, part new (kMsgPartlyWritten).
TransferResult DownloadImage(TransferContext& ctx, RadioImage& image, int band, bool* partlyWritten = nullptr);

// Mode 3: on the link left open, writes the blocks holding the first
// `allocatedChannels` channel records back in command mode, then restarts
// the radio; `restarted` (when given) tells whether the radio confirmed the
// restart. Every other end leaves the radio in command mode. `written` (when
// given): how many blocks from block 6 on the radio acknowledged.
TransferResult WriteChannelBlocks(TransferContext& ctx, const RadioImage& image, int allocatedChannels,
                                  bool* restarted = nullptr, int* written = nullptr);

// The blocks mode 3 writes: 6 to the returned last block (5 when none).
int LastChannelBlock(int allocatedChannels);

}  // namespace tq47
