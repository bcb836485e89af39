/*
 * Puts a batch of cards into words for a free stretch: whom they are for and how long they take.
 * stretchSummary works out the names and minutes, and the three line functions wrap that result in
 * their own phrasing, falling back to a count of cards when no name is found.
 */
#include "day/DaySummaryText.h"

#include "model/DayTextFormat.h"
#include "model/records/FirstName.h"
#include "model/records/Person.h"

#include "foundation/Text.h"

#include <QDateTime>
#include <QLocale>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>

namespace brx {

QString lowercasedFirstInParentheses(const QString& text) {
    return QStringLiteral(" (") + lowerFirst(text) + QLatin1Char(')');
}

StretchSummary stretchSummary(const std::vector<Loop>& cards) {
    QStringList names;
    for (const Loop& card : cards) {
        std::optional<QString> name;
        if (card.kind == LoopKind::handoff)
            name = card.counterpart;
        else if (card.kind != LoopKind::recap) {
            // A card with no name to show adds none, yet its minutes still count in the total
            // below.
            if (const std::optional<QString> shown = Person::displayName(card, {}))
                name = firstName(*shown);
        }
        if (name && !name->isEmpty() && !names.contains(*name))
            names.push_back(*name);
    }
    if (names.size() >= 4) {
        // Counted before the list is overwritten, and in distinct names, not cards: six cards for
        // five people give two names and "3 more".
        const qsizetype more = names.size() - 2;
        names = {names[0], names[1], QString::number(more) + QStringLiteral(" more")};
    }
    return {localeAndList(names), roundedMinutes(cards)};
}

namespace {

// "1 thing", or the count and " things".
QString stretchThingsText(std::size_t n) {
    return n == 1 ? QStringLiteral("1 thing") : QString::number(n) + QStringLiteral(" things");
}

} // namespace

// Two recaps worth 6 minutes give "6 min for 2 things", as recaps supply no names. There is no
// full stop; daySummary adds it.
QString freeStretchLine(const std::vector<Loop>& cards) {
    const StretchSummary summary = stretchSummary(cards);
    return QString::number(summary.minutes) + QStringLiteral(" min for ") +
           (summary.names.isEmpty() ? stretchThingsText(cards.size()) : summary.names);
}

QString clearHereLine(const std::vector<Loop>& cards) {
    const StretchSummary summary = stretchSummary(cards);
    return QStringLiteral("Clear ") + (summary.names.isEmpty() ? stretchThingsText(cards.size()) : summary.names) +
           QStringLiteral(" here \u00B7 ") + QString::number(summary.minutes) + QStringLiteral(" min");
}

QString stretchSentence(const std::vector<Loop>& cards) {
    const StretchSummary summary = stretchSummary(cards);
    // One card of another kind turns the whole count into "things". An empty list passes the test
    // and would read "0 replies".
    const bool replies =
        std::all_of(cards.begin(), cards.end(), [](const Loop& card) { return card.kind == LoopKind::reply; });
    QString text;
    if (replies)
        text = cards.size() == 1 ? QStringLiteral("1 reply") : QString::number(cards.size()) + QStringLiteral(" replies");
    else
        text = stretchThingsText(cards.size());
    if (!summary.names.isEmpty())
        text += QStringLiteral(" for ") + summary.names;
    // Unlike freeStretchLine, this is a finished sentence with its own full stop, so a caller
    // should not add another.
    return text + QStringLiteral(", about ") + QString::number(summary.minutes) + QStringLiteral(" min.");
}

} // namespace brx
