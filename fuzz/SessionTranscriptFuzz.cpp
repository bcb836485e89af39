// Feeds arbitrary bytes as a transcript's lines (and each line as a shell
// command) to the turn reader: it must never crash, and the turn it gives
// must hold together: no more failed commands than commands, each changed
// file named once by its last path component, and test counts never below
// zero.
#include "agents/SessionTranscript.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace brx;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    std::vector<QByteArray> lines;
    for (const QByteArray& line : bytes.split('\n'))
        if (!line.isEmpty()) {
            lines.push_back(line);
            (void)agents::isTestCommand(QString::fromUtf8(line));
        }
    const TurnWork work = agents::turnWork(lines);
    if (work.commands < 0 || work.failed < 0 || work.failed > work.commands)
        std::abort();
    for (std::size_t i = 0; i < work.files.size(); ++i) {
        if (work.files[i].contains(u'/') || std::count(work.files.begin(), work.files.end(), work.files[i]) != 1)
            std::abort();
    }
    if ((work.testsFailed && *work.testsFailed < 0) || (work.testsPassed && *work.testsPassed < 0))
        std::abort();
    if ((work.tests || work.testsFailed) && !work.ranTests)
        std::abort();
    if (work.pullRequest && !work.openedPullRequest)
        std::abort();
    return 0;
}
