/*
 * Sums up a meeting's open items as one short line naming who is owed and who is waited on, and
 * puts items and meetings into display order. For the line, items are split by kind into two
 * groups, each group is reduced to distinct first names, and the parts that have names are joined.
 * The functions take their lists by value or const reference, so a caller's own list keeps its
 * order.
 */
#include "day/MeetingOwed.h"

#include "ai/DraftingBlocks.h"
#include "model/records/FirstName.h"
#include "model/SortOrders.h"

#include <QLocale>
#include <QSet>
#include <algorithm>

namespace brx {

namespace {

// The names as the locale's "and" list.
QString owedNamesList(const TextList& names) { return drafting::andList(names, QLocale()); }

} // namespace

TextList day::uniqueFirstNames(const std::vector<Loop>& loops) {
    TextList names;
    QSet<QString> seen;
    for (const Loop& loop : loops) {
        const QString name = firstName(loop.counterpart, loop.counterpartEmail.value_or(QString()));
        // Repeats are judged by the name as shown, so items from two people who share a first name
        // give one entry.
        if (seen.contains(name))
            continue;
        seen.insert(name);
        names.push_back(name);
    }
    return names;
}

std::optional<QString> day::meetingOwedLine(const std::vector<Loop>& loops) {
    std::vector<Loop> owed;
    std::vector<Loop> waiting;
    for (const Loop& loop : loops) {
        // Any kind other than follow-up and reminder lands in the owed group, so a new kind added
        // to Loop counts as owed unless it is named here.
        if (loop.kind == Loop::Kind::followUp)
            waiting.push_back(loop);
        else if (loop.kind != Loop::Kind::reminder)
            owed.push_back(loop);
    }
    QStringList parts;
    const TextList owedNames = uniqueFirstNames(owed);
    if (owedNames.size() == 1) {
        QString part = QStringLiteral("You owe ") + owedNames.front();
        // The number counts items, not names: three items from Ana give one name and "You owe Ana
        // 3 things", a single item just "You owe Ana".
        if (owed.size() >= 2)
            part += u' ' + QString::number(owed.size()) + QStringLiteral(" things");
        parts << part;
    } else if (owedNames.size() >= 2) {
        parts << QStringLiteral("You owe ") + owedNamesList(owedNames);
    }
    const TextList waitingNames = uniqueFirstNames(waiting);
    if (!waitingNames.empty())
        parts << (parts.isEmpty() ? QStringLiteral("Waiting on ") : QStringLiteral("waiting on ")) +
                     owedNamesList(waitingNames);
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral(" \u00B7 "));
}

std::vector<Loop> day::remindersFirst(std::vector<Loop> loops) {
    std::stable_partition(loops.begin(), loops.end(),
                          [](const Loop& loop) { return loop.kind == Loop::Kind::reminder; });
    return loops;
}

std::vector<Meeting> day::meetingsByStart(std::vector<Meeting> meetings) {
    sortStably(meetings, startOrder);
    return meetings;
}

} // namespace brx
