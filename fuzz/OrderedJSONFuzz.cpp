// Feeds arbitrary bytes to the key-ordered JSON parser: it must never crash,
// and what it accepts must render to text that parses back to an equal value.
#include "foundation/OrderedJSON.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace brx;
    const QByteArrayView text(reinterpret_cast<const char*>(data), qsizetype(size));
    auto value = OrderedJSON::parse(text);
    if (!value)
        return 0;
    const QString rendered = OrderedJSON::render(QStringLiteral("  "), QString(), *value);
    auto back = OrderedJSON::parse(rendered);
    if (!back || !(*back == *value))
        std::abort();
    // Rendering what was read back gives the same text again.
    if (OrderedJSON::render(QStringLiteral("  "), QString(), *back) != rendered)
        std::abort();
    return 0;
}
