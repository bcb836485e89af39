#include "card/PlanDetail.h"

#include "card/CardDetail.h"
#include "ui/InlineMarkdown.h"

#include <QList>

namespace brx::list {

namespace {

// The longest line a row shows; a row wraps to two lines, so more never
// shows.
constexpr qsizetype kPlanRowLimit = 2000;

// The line without every "#" and space at both ends.
QString headingText(QStringView line) {
    qsizetype from = 0;
    qsizetype to = line.size();
    while (from < to && (line[from] == u'#' || line[from] == u' '))
        ++from;
    while (to > from && (line[to - 1] == u'#' || line[to - 1] == u' '))
        --to;
    return line.mid(from, to - from).toString();
}

} // namespace

QString moreLinesText(qint64 hidden) {
    return hidden == 1 ? QStringLiteral("1 more line") : QString::number(hidden) + QStringLiteral(" more lines");
}

PlanDetail planDetail(const QString& text, int lines) {
    PlanDetail out;
    const qsizetype limit = qMax(lines, 0);
    qint64 total = 0;
    for (const QStringView line : QStringView(text).split(u'\n', Qt::SkipEmptyParts)) {
        if (++total > limit)
            continue;
        PlanRow row;
        row.heading = line.startsWith(u'#');
        const QString shown = row.heading ? headingText(line) : line.toString();
        row.text = inlineMarkdown(cardText(shown, kPlanRowLimit));
        out.rows.push_back(std::move(row));
    }
    if (total > limit)
        out.more = moreLinesText(total - limit);
    return out;
}

} // namespace brx::list
