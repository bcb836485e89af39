// Feeds arbitrary bytes to the entry decoder: it must never crash, and what it
// accepts must encode and decode back to an equal entry.
#include "foundation/CodecImpl.h"
#include "model/Loop.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace brx;
    const QByteArrayView text(reinterpret_cast<const char*>(data), qsizetype(size));
    auto loop = decodeJson<Loop>(text);
    if (!loop)
        return 0;
    auto again = encodeJson(*loop);
    if (!again)
        return 0; // a non-finite number cannot come from JSON text, but stay safe
    auto back = decodeJson<Loop>(*again);
    // Equality treats NaN as unequal; JSON text cannot hold one, so a decoded
    // entry must equal itself after a round trip.
    if (!back || !(*back == *loop))
        std::abort();
    return 0;
}
