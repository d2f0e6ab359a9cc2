// Feeds arbitrary bytes to the .jww reader and, when they read, to the underlay's extraction
// with block expansion and dimension lines on. Whatever the bytes, the read must end with a
// status; a crash, a sanitizer report or a leak is a fault. Build and run with
// tools/fuzz.sh jww.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "exchange/jww_blocks.h"
#include "exchange/jww_reader.h"
#include "platform/ui.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The boxes go to the headless back end, which the program starts with.
    if (platform::headless()) platform::headless()->Clear();
    exchange::JwwDocument doc;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (exchange::ReadJwwBytes("fuzz.jww", bytes, doc) == 0) {
        for (const auto& r : doc.Main.Blocks) (void)exchange::ExpandBlockReference(doc, r);
        for (const auto& l : doc.Main.Lines) (void)exchange::LayerGroupScaleOf(doc, l.Head);
    }
    exchange::ResetJwwDocument(doc);
    return 0;
}
