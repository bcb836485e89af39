#pragma once

// Counting and keeping user-perceived characters (grapheme clusters), beside
// cutText of foundation/Text.h.

#include <QString>
#include <QStringList>

#include <limits>

namespace brx {

// The number of user-perceived characters of the text.
qsizetype characterCount(QStringView text);
// The last `limit` user-perceived characters of the text (the whole text when
// it has no more), without any mark of the cut.
QString lastCharacters(QStringView text, qsizetype limit);
// The first `limit` user-perceived characters of the text (the whole text
// when it has no more), without any mark of the cut.
QString firstCharacters(QStringView text, qsizetype limit);
// The last boundary between user-perceived characters at or before
// `position` (in UTF-16 units, kept within the text): where a text may be cut
// without splitting a character, its surrogate pairs and joined sequences
// included.
qsizetype characterBoundaryBefore(QStringView text, qsizetype position);

// The text split at every user-perceived character that is neither a letter
// nor a number (by its first code point, so a letter with its combining
// marks stays one letter); the separators are dropped, and so are empty
// parts when `omittingEmpty`. After `maxSplits` splits the rest of the text
// is one last part. With the defaults: the runs of letters and digits.
QStringList alphanumericWords(QStringView text, qsizetype maxSplits = std::numeric_limits<qsizetype>::max(),
                              bool omittingEmpty = true);

// The text without the characters that show nothing and can hide or reorder
// what a reader sees: soft hyphen, Mongolian vowel separator, zero-width
// space, byte-order mark, the bidirectional embeddings and isolates
// (U+202A-202E, U+2066-2069), the invisible operators U+2060-2064 and the tag
// characters U+E0000-E007F. Joiners and the directional marks stay.
QString strippingInvisibles(QStringView text);

// Whether the code point is a letter, a mark or a number (Unicode's general
// categories L, M and N).
bool isLetterMarkOrNumber(char32_t c);

} // namespace brx
