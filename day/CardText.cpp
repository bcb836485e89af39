/*
 * Cuts a text at Qt's sentence boundaries and keeps the sentences that hold a question mark.
 */
#include "day/CardText.h"

#include "foundation/Text.h"

#include <QTextBoundaryFinder>

namespace brx::day {

std::vector<QString> questionsIn(QStringView text) {
    std::vector<QString> found;
    const QString whole = text.toString();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Sentence, whole);
    qsizetype start = 0;
    // Each boundary ends the sentence begun at `start`: "Hi. Can you come? Thanks." gives only
    // "Can you come?".
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        const QString sentence = trimmedText(QStringView(whole).mid(start, end - start));
        start = end;
        if (!sentence.isEmpty() && sentence.contains(u'?'))
            found.push_back(sentence);
    }
    return found;
}

} // namespace brx::day
