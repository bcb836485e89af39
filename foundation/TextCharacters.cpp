#include "foundation/TextCharacters.h"

#include <QTextBoundaryFinder>

namespace brx {

qsizetype characterCount(QStringView text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype characters = 0;
    for (qsizetype at = finder.toNextBoundary(); at != -1; at = finder.toNextBoundary())
        if (at > 0)
            ++characters;
    return characters;
}

QString lastCharacters(QStringView text, qsizetype limit) {
    if (limit <= 0)
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    finder.toEnd();
    qsizetype characters = 0;
    for (qsizetype at = finder.toPreviousBoundary(); at > 0; at = finder.toPreviousBoundary())
        if (++characters == limit)
            return text.sliced(at).toString();
    return text.toString();
}

} // namespace brx
