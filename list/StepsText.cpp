/*
 * Writes a loop's steps as plain text, where stepCopyLine makes one step and stepsText joins the
 * title and those texts with blank lines.
 */
#include "list/StepsText.h"

#include "model/Loop.h"

#include <QStringList>

namespace brx {

QString list::stepCopyLine(const HandoffStep& step, qsizetype index) {
    // The index counts from zero, so index 2 reads "3."; a done step shows the tick instead.
    QString line = step.doneAt ? QStringLiteral("\u2713") : QString::number(index + 1) + QLatin1Char('.');
    line += QLatin1Char(' ') + step.title;
    if (step.detail)
        line += QLatin1Char('\n') + *step.detail;
    return line;
}

QString list::stepsText(const Loop& loop) {
    QStringList parts{loop.title};
    if (loop.steps)
        for (qsizetype i = 0; i < qsizetype(loop.steps->size()); ++i)
            parts << stepCopyLine((*loop.steps)[std::size_t(i)], i);
    return parts.join(QStringLiteral("\n\n"));
}

} // namespace brx
