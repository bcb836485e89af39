#include "trackers/PullSummary.h"

#include "model/Loop.h"

namespace brx {

std::optional<QString> pullRequestSummary(const Loop& loop) {
    if (!loop.pullDetails)
        return std::nullopt;
    const PullDetails& pull = *loop.pullDetails;
    QString line = (pull.files == 1 ? QStringLiteral("1 file") : QString::number(pull.files) + QStringLiteral(" files")) +
                   QStringLiteral(", +") + QString::number(pull.additions) + QStringLiteral(" \u2212") +
                   QString::number(pull.deletions);
    if (!pull.checks)
        return line;
    line += QStringLiteral(" \u00B7 ");
    switch (*pull.checks) {
    case PullDetails::Checks::passed:
        line += QStringLiteral("Checks passed");
        break;
    case PullDetails::Checks::running:
        line += QStringLiteral("Checks running");
        break;
    case PullDetails::Checks::failed:
        if (pull.failedChecks && *pull.failedChecks > 0)
            line += *pull.failedChecks == 1 ? QStringLiteral("1 check failed")
                                            : QString::number(*pull.failedChecks) + QStringLiteral(" checks failed");
        else
            line += QStringLiteral("Checks failed");
        break;
    }
    return line;
}

} // namespace brx
