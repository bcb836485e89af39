/*
 * Sorts a day's closed loops into counts and words those counts as a phrase. Each loop passes the
 * filters in count() first and is then placed by whether closedItem accepts it, by its kind and by
 * its resolution; text() later reads only the resulting fields. Resolutions are matched by their
 * literal wording, so changing that wording elsewhere changes what is counted here. The joining of
 * names stands apart and uses none of this.
 */
#include "day/DayTally.h"

#include "ai/DraftingBlocks.h"
#include "model/records/ClosedItem.h"

#include <QLocale>
#include <QStringList>

namespace brx {

namespace {

constexpr qsizetype kNamesListed = 3;

bool isDismissedResolution(const QString& resolution) {
    static const TextSet dismissed{QStringLiteral("Dismissed"), QStringLiteral("Stopped waiting"),
                                   QStringLiteral("Removed"), QStringLiteral("Not yours")};
    return dismissed.contains(resolution);
}

// A null `one` means the wording stays the same for every number, so 1 with " done" gives "1
// done".
QString tallyPart(qint64 n, const char* one, const char* many) {
    if (n == 1 && one)
        return QString::fromUtf8(one);
    return QString::number(n) + QString::fromUtf8(many);
}

} // namespace

day::DayTally day::DayTally::count(const std::vector<Loop>& loops, Timestamp until, const Calendar& calendar) {
    DayTally tally;
    const qint64 day = calendar.dayNumber(until);
    for (const Loop& loop : loops) {
        if (loop.isDemo || loop.isCodingAgentTurn() || loop.status != Loop::Status::done || !loop.closedAt ||
            !loop.resolution)
            continue;
        // Being on the same day is not enough: with `until` at 15:00, a card closed at 16:00 that
        // day is left out.
        if (*loop.closedAt > until || calendar.dayNumber(*loop.closedAt) != day)
            continue;
        const QString& resolution = *loop.resolution;
        if (closedItem(loop, false)) {
            // A follow-up accepted by closedItem adds to no count, and it never reaches the nudge
            // test below.
            switch (loop.kind) {
            case Loop::Kind::promise: ++tally.promisesKept; break;
            case Loop::Kind::followUp: break;
            case Loop::Kind::reply: ++(resolution == u"Marked done" ? tally.done : tally.replies); break;
            default: ++tally.done; break;
            }
        } else if (loop.kind == Loop::Kind::followUp && resolution.startsWith(u"Nudged ")) {
            ++tally.nudges;
        } else if (isDismissedResolution(resolution)) {
            ++tally.dismissed;
        }
    }
    return tally;
}

std::optional<QString> day::DayTally::text() const {
    QStringList parts;
    if (replies > 0)
        parts.append(tallyPart(replies, "1 reply", " replies"));
    if (nudges > 0)
        parts.append(tallyPart(nudges, "1 nudge", " nudges"));
    if (promisesKept > 0)
        parts.append(tallyPart(promisesKept, "1 promise kept", " promises kept"));
    if (done > 0)
        parts.append(tallyPart(done, nullptr, " done"));
    if (dismissed > 0)
        parts.append(tallyPart(dismissed, nullptr, " dismissed"));
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral(", "));
}

QString day::listOfNames(const TextList& names) {
    if (qsizetype(names.size()) <= kNamesListed)
        return drafting::andList(names, QLocale());
    // More than three names are left here, so indexes 0 to 2 exist; five names end in " and 2
    // others".
    const qsizetype others = qsizetype(names.size()) - kNamesListed;
    return QStringList{names[0], names[1], names[2]}.join(QStringLiteral(", ")) + QStringLiteral(" and ") +
           QString::number(others) + (others == 1 ? QStringLiteral(" other") : QStringLiteral(" others"));
}

} // namespace brx
