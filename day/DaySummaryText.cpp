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

qint64 roundedMinutes(const std::vector<Loop>& cards) {
    double sum = 0;
    for (const Loop& card : cards)
        sum += card.estimatedMinutes();
    return shownMinutes(sum);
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
