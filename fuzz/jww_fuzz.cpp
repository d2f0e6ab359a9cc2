// Feeds arbitrary bytes to the .jww reader and, when they read, to the underlay's extraction
// with block expansion and dimension lines on (the whole drawing's expansion under its one
// bound), then to a point snap and a line snap on what was taken. Whatever the bytes, the read
// must end with a status; a crash, a sanitizer report or a leak is a fault. Build and run with
// tools/fuzz.sh jww; the seeds are the drawings of testdata/jww/ and testdata/fuzz/jww/.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "exchange/jww_blocks.h"
#include "exchange/jww_reader.h"
#include "exchange/jww_underlay.h"
#include "platform/ui.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The boxes go to the headless back end, which the program starts with.
    if (platform::headless()) platform::headless()->Clear();
    exchange::JwwDocument doc;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (exchange::ReadJwwBytes("fuzz.jww", bytes, doc) == 0) {
        for (const auto& l : doc.Main.Lines) (void)exchange::LayerGroupScaleOf(doc, l.Head);
        auto& u = exchange::underlay();
        u.ReadBlocks = -1;
        u.ReadDimensions = -1;
        if (exchange::TakeUnderlayFrom(doc) && !u.Lines.empty()) {
            const auto& first = u.Lines.front();
            (void)exchange::FindSnapPoint(static_cast<float>(first.X1 - u.OriginX),
                                          static_cast<float>(first.Y1 - u.OriginY), 1.0f);
            (void)exchange::FindSnapLine(0, 0, 1.0f);
        }
        exchange::ClearUnderlay();
    }
    exchange::ResetJwwDocument(doc);
    return 0;
}
