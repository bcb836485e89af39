#include "model/records/WordSet.h"

#include "foundation/Text.h"

namespace brx {

QSet<QString> textWordSet(const QString& text) {
    QSet<QString> words;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts))
        words.insert(lowercased(word));
    return words;
}

} // namespace brx
