/*
 * Collects the distinct lower-cased words of a text in one pass, closing the current run at each
 * separator.
 */
#include "model/records/WordSet.h"

#include "foundation/Text.h"

namespace brx {

QSet<QString> textWordSet(const QString& text) {
    const QString lower = lowercased(text);
    QSet<QString> words;
    qsizetype start = 0, width = 0;
    // Neighbouring separators leave `at` equal to `start`, so no empty word is stored.
    const auto end = [&](qsizetype at) {
        if (at > start)
            words.insert(lower.sliced(start, at - start));
    };
    // Steps by the code point's width, so a surrogate pair is tested as one character.
    for (qsizetype i = 0; i < lower.size(); i += width) {
        const char32_t c = codePointAt(lower, i, &width);
        if (c == U'\'' || QChar::isLetter(c))
            continue;
        end(i);
        start = i + width;
    }
    // Stores a word that runs up to the end of the text, where no separator closes it.
    end(lower.size());
    return words;
}

} // namespace brx
