#include "card/DiffDetail.h"

#include "card/CardDetail.h"
#include "card/PlanDetail.h"

#include <QList>
#include <QStringList>
#include <limits>

namespace brx::list {

namespace {

// The longest line a row shows; rows are one line, cut off.
constexpr qsizetype kRowLimit = 1000;

// The count of a last line "N more lines": its first word read as a whole
// number, a leading "+" allowed. A word that is no such number (a letter, a
// sign alone, more digits than a count holds) counts none, and so does a
// negative one: it would take entries that are hidden off the count.
qint64 countOfLastLine(QStringView line) {
    if (!line.endsWith(QLatin1String(" more lines")))
        return 0;
    for (QStringView word : line.split(u' ', Qt::SkipEmptyParts)) {
        if (word.startsWith(u'+'))
            word = word.sliced(1);
        if (word.isEmpty())
            return 0;
        qint64 n = 0;
        for (const QChar c : word) {
            if (c < u'0' || c > u'9')
                return 0;
            const int digit = c.unicode() - u'0';
            if (n > (std::numeric_limits<qint64>::max() - digit) / 10)
                return 0;
            n = n * 10 + digit;
        }
        return n;
    }
    return 0;
}

} // namespace

DiffDetail diffDetail(const QString& text, int lines) {
    DiffDetail out;
    const QList<QStringView> all = QStringView(text).split(u'\n');
    const qsizetype limit = qMax(lines, 0);
    out.header = cardText(all.front().toString(), kRowLimit);
    QStringList spoken{out.header};
    qint64 entries = 0;
    for (qsizetype i = 1; i < all.size(); ++i) {
        const QStringView line = all[i];
        const bool added = line.startsWith(QLatin1String("+ "));
        if (!added && !line.startsWith(QStringLiteral("\u2192 ")))
            continue;
        if (++entries > limit)
            continue;
        out.rows.push_back({cardText(line.toString(), kRowLimit), added});
        spoken << out.rows.back().text;
    }
    const qint64 written = countOfLastLine(all.back());
    const qint64 beyond = entries > limit ? entries - limit : 0;
    // Both are counts of lines held in memory or read from digits that fit;
    // their sum still must not wrap.
    const qint64 hidden =
        written > std::numeric_limits<qint64>::max() - beyond ? std::numeric_limits<qint64>::max() : written + beyond;
    if (hidden >= 1) {
        out.more = moreLinesText(hidden);
        spoken << *out.more;
    }
    out.spoken = spoken.join(QStringLiteral(", "));
    return out;
}

} // namespace brx::list
