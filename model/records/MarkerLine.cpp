/*
 * Sorts an answer's lines into marker lines and kept ones in a single pass.
 */
#include "model/records/MarkerLine.h"

#include "foundation/Text.h"

#include <QStringList>

namespace brx {

MarkerSplit splitMarkerLine(QStringView answer, QStringView marker) {
    MarkerSplit out;
    QStringList kept;
    for (QStringView line : answer.split(u'\n')) {
        const QStringView trimmed = trimSpacesAndTabs(line);
        // The size test comes first because first() must not ask for more than the line holds.
        if (trimmed.size() >= marker.size() && trimmed.first(marker.size()).compare(marker, Qt::CaseInsensitive) == 0) {
            // A later marker line overwrites the value; a bare marker gives an empty text, not
            // none.
            out.value = trimSpacesAndTabs(trimmed.sliced(marker.size())).toString();
            continue;
        }
        kept << line.toString();
    }
    out.text = trimmedText(kept.join(u'\n'));
    return out;
}

} // namespace brx
