/*
 * Turns the counts and flags of one agent turn into short display entries. turnSummary settles the
 * test failure first, because that result decides whether a failed command is discounted and
 * whether a closing test entry is added; testsPhrase words the counts for both places.
 */
#include "model/TurnSummary.h"

#include <algorithm>
#include <limits>

namespace brx {

QString testsPhrase(std::optional<qint64> passed, qint64 failed) {
    // Negative counts also read as no failures.
    if (failed < 1) {
        if (passed && *passed == 1)
            return QStringLiteral("1 test passed");
        return QString::number(passed.value_or(0)) + QStringLiteral(" tests passed");
    }
    if (!passed)
        return failed == 1 ? QStringLiteral("1 test failed") : QString::number(failed) + QStringLiteral(" tests failed");
    // Counts come from an agent's report: add without overflowing.
    qint64 total = 0;
    // On overflow the total stays at the largest qint64; normally 2 failed and 3 passed give "2 of
    // 5 tests failed".
    if (__builtin_add_overflow(failed, *passed, &total))
        total = std::numeric_limits<qint64>::max();
    return QString::number(failed) + QStringLiteral(" of ") + QString::number(total) + QStringLiteral(" test") +
           (total == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(" failed");
}

std::vector<TurnEntry> turnSummary(const TurnWork& work) {
    std::vector<TurnEntry> out;
    std::optional<QString> testsLine;
    if (work.testsFailed && *work.testsFailed >= 1)
        testsLine = testsPhrase(work.testsPassed, *work.testsFailed);
    // An unset result does not equal false, so only a reported failure counts here.
    const bool testsFailedRun = work.tests == false;
    if (testsFailedRun)
        out.push_back({testsLine.value_or(QStringLiteral("Tests failed")), true});
    else if (testsLine)
        out.push_back({*testsLine, true});
    if (!work.files.empty()) {
        QString text = QStringLiteral("Changed ") + work.files.front();
        // Three files read as the first name "and 2 more".
        if (work.files.size() > 1)
            text += QStringLiteral(" and ") + QString::number(qint64(work.files.size()) - 1) + QStringLiteral(" more");
        out.push_back({text, false});
    }
    if (work.openedPullRequest)
        out.push_back({QStringLiteral("Opened a pull request"), false});
    // With a failed test run, 3 failed commands become 2, and zero or less stays at 0.
    const qint64 failed = !testsFailedRun ? work.failed : work.failed > 0 ? work.failed - 1 : 0;
    if (failed > 0)
        out.push_back({QString::number(failed) + QStringLiteral(" command") +
                           (failed == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(" failed"),
                       false});
    // Both branches check testsLine so that no neutral or passing entry follows a failure already
    // listed.
    if (!work.tests) {
        if (work.ranTests && !testsLine)
            out.push_back({QStringLiteral("Ran tests"), false});
    } else if (*work.tests && !testsLine) {
        // Any failed count here is below 1, so testsPhrase gives its passed wording, such as "12
        // tests passed".
        out.push_back({work.testsFailed ? testsPhrase(work.testsPassed, *work.testsFailed) : QStringLiteral("Tests passed"),
                       false});
    }
    return out;
}

} // namespace brx
