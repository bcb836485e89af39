/*
 * Words a pull request's size and check state for review cards, with the size first and the checks
 * added when known, as in "3 files · +10 −2 · ✓ Checks passed".
 */
#include "trackers/PullSummary.h"

#include "model/Loop.h"

namespace brx {

QString pullSizeLine(const PullDetails& pull) {
    // Only exactly 1 takes the singular, so zero reads "0 files".
    return QString::number(pull.files) + (pull.files == 1 ? QStringLiteral(" file") : QStringLiteral(" files")) +
           QStringLiteral(" \u00B7 +") + QString::number(pull.additions) + QStringLiteral(" \u2212") +
           QString::number(pull.deletions);
}

std::optional<QString> pullChecksLine(const PullDetails& pull) {
    if (!pull.checks)
        return std::nullopt;
    switch (*pull.checks) {
    case PullDetails::Checks::passed:
        return QStringLiteral("Checks passed");
    case PullDetails::Checks::running:
        return QStringLiteral("Checks running");
    case PullDetails::Checks::failed:
        // The number of failed checks may be unknown even when the failure is known.
        if (!pull.failedChecks)
            return QStringLiteral("Checks failed");
        return *pull.failedChecks == 1 ? QStringLiteral("1 check failed")
                                       : QString::number(*pull.failedChecks) + QStringLiteral(" checks failed");
    }
    return std::nullopt;
}

std::optional<QString> pullDetailsLine(const Loop& loop) {
    if (loop.kind != Loop::Kind::review || !loop.pullDetails)
        return std::nullopt;
    const PullDetails& pull = *loop.pullDetails;
    QString line = pullSizeLine(pull);
    // The tick is put on here, so pullChecksLine gives plain words to its other callers. Without a
    // check state the line ends after the size.
    if (const std::optional<QString> checks = pullChecksLine(pull))
        line += QStringLiteral(" \u00B7 ") +
                (pull.checks == PullDetails::Checks::passed ? QStringLiteral("\u2713 ") : QString()) + *checks;
    return line;
}

} // namespace brx
