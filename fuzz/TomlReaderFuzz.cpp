// Feeds arbitrary bytes, read as UTF-8 the way Codex's configuration is, to
// the TOML reader: it must never crash, an error must lie within the text,
// and a text it accepts must read alike with a comment line after it.
#include "agents/TOMLReader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace brx::agents;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto read = TOMLReader::parse(text);
    if (!read) {
        if (read.error().offset < 0 || read.error().offset > text.toUcs4().size())
            std::abort();
        return 0;
    }
    const auto again = TOMLReader::parse(text + QStringLiteral("\n# end\n"));
    if (!again || *again != *read)
        std::abort();
    return 0;
}
