#include "day/DaySummaryText.h"

#include "model/DayTextFormat.h"

#include "foundation/Text.h"

#include <QDateTime>
#include <QLocale>
#include <QTextBoundaryFinder>
#include <cmath>

namespace brx {

QString lowercasedFirstInParentheses(const QString& text) {
    return QStringLiteral(" (") + lowerFirst(text) + QLatin1Char(')');
}

QString freeStretchLine(const std::vector<Loop>& cards) {
    // Still missing: the day plan's own wording of what a free stretch is
    // for; until then the cards' titles, first letters lowercased.
    QStringList what;
    for (const Loop& card : cards)
        what.push_back(lowerFirst(card.title));
    return QString::number(roundedMinutes(cards)) + QStringLiteral(" min for ") + localeAndList(what);
}

} // namespace brx
