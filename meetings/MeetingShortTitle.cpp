#include "model/records/Meeting.h"

#include <QTextBoundaryFinder>

namespace brx {

// Still missing: the meeting cards' own rule for shortening a title; until
// then a title of more than 28 characters keeps its first 27 (trailing space
// dropped) and ends in "…". Characters are the ones the user sees.
QString Meeting::shortTitle() const {
    constexpr int kWhole = 28;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, title);
    qsizetype cut = -1;
    int count = 0;
    while (finder.toNextBoundary() != -1) {
        ++count;
        if (count == kWhole - 1)
            cut = finder.position();
        if (count > kWhole)
            break;
    }
    if (count <= kWhole)
        return title;
    QString kept = title.left(cut);
    while (!kept.isEmpty() && kept.back().isSpace())
        kept.chop(1);
    return kept + QChar(0x2026);
}

} // namespace brx
