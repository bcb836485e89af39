// Feeds arbitrary bytes, read as UTF-8, to the test output reader: it must
// never crash, and a summary must hold together: counts never below zero,
// names each once, not empty and on one line, and the same summary when the
// output ends in an extra line break or carries colour escapes at its ends.
#include "agents/TestOutput.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace brx::agents;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<TestSummary> summary = testSummary(text);
    if (summary) {
        if (summary->failed < 0 || (summary->passed && *summary->passed < 0))
            std::abort();
        for (const QString& name : summary->names)
            if (name.isEmpty() || name.contains(u'\n') || name.contains(u'\r') ||
                std::count(summary->names.begin(), summary->names.end(), name) != 1)
                std::abort();
    }
    if (testSummary(text + u'\n') != summary)
        std::abort();
    if (testSummary(QStringLiteral("\x1B[0m\n") + text + QStringLiteral("\n\x1B[1;31m")) != summary)
        std::abort();
    return 0;
}
