/*
 * Counts, cuts and splits text by user-perceived characters, and filters or classifies single code
 * points. The character functions walk Qt's grapheme boundaries, which are offsets in UTF-16
 * units, so a slice taken at one never parts a surrogate pair or a letter from its accent. Results
 * are copies that do not depend on the text passed in.
 */
#include "foundation/TextCharacters.h"

#include "foundation/Text.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace brx {

qsizetype characterCount(QStringView text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype characters = 0;
    // Each boundary after the start ends one character; a boundary at 0 ends none and is not
    // counted.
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
    // Steps back from the end: for "abc" and limit 2 the boundaries are 2 and 1, and the slice
    // from 1 gives "bc". Reaching 0 means the text has no more than the limit, so it is returned
    // whole.
    for (qsizetype at = finder.toPreviousBoundary(); at > 0; at = finder.toPreviousBoundary())
        if (++characters == limit)
            return text.sliced(at).toString();
    return text.toString();
}

QString firstCharacters(QStringView text, qsizetype limit) {
    if (limit <= 0)
        return {};
    if (text.size() <= limit) // no more characters than UTF-16 units
        return text.toString();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype characters = 0;
    for (qsizetype at = finder.toNextBoundary(); at != -1 && at < text.size(); at = finder.toNextBoundary())
        if (at > 0 && ++characters == limit)
            return text.first(at).toString();
    return text.toString();
}

// Rounds a position down to a character boundary, within 0 and the text's length. In "e" followed
// by U+0301, position 1 lies inside the character and gives 0.
qsizetype characterBoundaryBefore(QStringView text, qsizetype position) {
    if (position <= 0)
        return 0;
    if (position >= text.size())
        return text.size();
    // Whether `position` is a boundary depends on the characters before it
    // and on the one that starts there (two units at most): the rest of a long
    // text need not be read.
    const QStringView head = text.first(std::min(text.size(), position + 2));
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, head.data(), head.size());
    finder.setPosition(position);
    if (finder.isAtBoundary())
        return position;
    return std::max<qsizetype>(0, finder.toPreviousBoundary());
}

// Splits at each character whose first code point is neither letter nor number, so a letter with a
// combining accent stays in its word. A part left out as empty uses up no split. Once the splits
// are spent the rest is kept unsplit: "a, b" with one split gives "a" and " b".
QStringList alphanumericWords(QStringView text, qsizetype maxSplits, bool omittingEmpty) {
    QStringList parts;
    qsizetype splits = 0;
    qsizetype start = 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    for (qsizetype at = 0; at < text.size() && splits < maxSplits;) {
        qsizetype next = finder.toNextBoundary();
        // Keeps the loop moving forward: if the finder has no further boundary, the remaining text
        // counts as one character.
        if (next <= at)
            next = text.size();
        qsizetype width = 1;
        if (!QChar::isLetterOrNumber(codePointAt(text, at, &width))) {
            const QStringView part = text.sliced(start, at - start);
            if (!(omittingEmpty && part.isEmpty())) {
                parts << part.toString();
                ++splits;
            }
            start = next;
        }
        at = next;
    }
    const QStringView rest = text.sliced(start);
    if (!(omittingEmpty && rest.isEmpty()))
        parts << rest.toString();
    return parts;
}

namespace {

// The joiners U+200C and U+200D are not in this set, so emoji sequences joined with U+200D keep
// their joiners.
bool isInvisible(char32_t c) {
    return c == 0x00AD || c == 0x180E || c == 0x200B || c == 0xFEFF || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x2064) || (c >= 0x2066 && c <= 0x2069) || (c >= 0xE0000 && c <= 0xE007F);
}

} // namespace

QString strippingInvisibles(QStringView text) {
    QString out;
    bool cut = false;
    qsizetype kept = 0; // start of the run not copied yet
    for (qsizetype i = 0; i < text.size();) {
        // This bound must stay at or below the lowest value isInvisible accepts, or that character
        // would be skipped here unseen.
        if (text[i].unicode() < 0xAD) { // below every invisible one
            ++i;
            continue;
        }
        qsizetype width = 1;
        const char32_t c = codePointAt(text, i, &width);
        if (isInvisible(c)) {
            if (!cut)
                out.reserve(text.size());
            cut = true;
            // Copies the run before the invisible character; the next run starts after it.
            out.append(text.sliced(kept, i - kept));
            kept = i + width;
        }
        i += width;
    }
    if (!cut)
        return text.toString();
    out.append(text.sliced(kept));
    return out;
}

// Marks count too, so the accent of a decomposed letter passes just as the letter does.
bool isLetterMarkOrNumber(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other: return true;
    default: return false;
    }
}

} // namespace brx
