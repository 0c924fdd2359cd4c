// The clone procedures on a line whose radio side is the input: the upload's
// byte stream (READY, block frames, checksums, noise, line errors, silences,
// a pulled lead), and the download and channel-block write reading the
// radio's answers. Whatever arrives, a procedure ends, and one that did not
// complete leaves the document's image as it was.
#include "core/image/hardware.h"
#include "core/image/memory_map.h"
#include "core/link/clone.h"
#include "fuzz_support.h"
#include "support/borrowed_transport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tq47;
    fuzz::Input input(data, size);
    const int procedure = input.Byte() % 4;
    const bool maintenance = input.Byte() & 1;

    CancelToken cancel;
    fuzz::InputTransport port(input, cancel);
    LinkHolder link([&port] { return std::make_unique<test::BorrowedTransport>(port); });
    fuzz::CountingObserver observer;
    TransferContext ctx{link, observer, cancel};
    ctx.maintenance = maintenance;

    RadioImage image{};
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 7 + i / 128);
    WriteProductCode(image, kProductCodeA);
    const RadioImage before = image;

    TransferResult result = TransferResult::Failed;
    switch (procedure) {
    case 0: result = UploadImage(ctx, image); break;
    case 1: result = UploadForAlignment(ctx, image); break;
    case 2:
        result = UploadForAlignment(ctx, image);
        if (result == TransferResult::Completed) result = WriteChannelBlocks(ctx, image, 200);
        break;
    default: {
        RadioImage sent = image;
        result = DownloadImage(ctx, sent, kBandVhf);
        break;
    }
    }
    link.CloseLink();
    if (procedure < 2 && result != TransferResult::Completed) TQ47_FUZZ_CHECK(image == before);
    if (result == TransferResult::Failed) TQ47_FUZZ_CHECK(observer.messages > 0);
    return 0;
}
