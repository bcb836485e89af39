#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstring>
#include <optional>
#include <set>
#include <vector>

namespace brx {

// True when every UTF-16 unit is below 0x80.
bool isAscii(QStringView s);
// True for the ASCII digits 0 to 9 alone (QChar::isDigit takes every
// script's).
inline bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// `bytes` read as UTF-8; none when they are not UTF-8.
std::optional<QString> strictUtf8(QByteArrayView bytes);

bool textEqualsCanonically(QStringView a, QStringView b);

// Text equality by Unicode canonical equivalence: equal raw text is equal; two
// texts that are not both ASCII are compared again in NFC.
inline bool textEquals(QStringView a, QStringView b) {
    // Empty text may point at no characters at all (a null QString), which
    // memcmp must never be given.
    if (a.size() == b.size() &&
        (a.isEmpty() || a.utf16() == b.utf16() || std::memcmp(a.utf16(), b.utf16(), size_t(a.size()) * 2) == 0))
        return true;
    return textEqualsCanonically(a, b);
}

// `value` with `places` digits after the point, as C's "%.*f" writes it in the
// C locale: the exact binary value rounded to the nearest, ties to even (0.125
// gives "0.12"), whatever locale the process runs under.
QString fixedDecimals(double value, int places);

// The NFC form used for hashing; ASCII text comes back unchanged.
QString canonicalText(const QString& s);

// A space separator (Unicode category Zs) or a tab; not a line break.
inline bool isSpaceOrTab(char16_t c) {
    return c == u'\t' || c == u' ' || (c >= 0x80 && QChar::category(c) == QChar::Separator_Space);
}

// A line break: line feed, vertical tab, form feed, carriage return, next
// line (U+0085), line separator (U+2028) or paragraph separator (U+2029).
constexpr bool isLineBreak(char32_t c) {
    return c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r' || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// The lines of a text, split at every line break (a carriage return and line
// feed together are one), the empty ones left out.
QList<QStringView> nonEmptyLines(QStringView text);

// Spaces and tabs (isSpaceOrTab) removed from both ends; line breaks stay.
QStringView trimSpacesAndTabs(QStringView s);

// White space and line breaks trimmed from both ends (Unicode White_Space).
QString trimmedText(QStringView s);

// The words of what a person typed: the parts between runs of white space
// and line breaks (Unicode White_Space, so a no-break or an em space parts
// words too), none empty.
QStringList whiteSpaceWords(QStringView s);

// The text itself when it has at most `limit` user-perceived characters;
// otherwise its first `limit` of them, trimmed of white space at both ends,
// followed by "…".
QString cutText(QStringView text, qsizetype limit);

// The value of a hexadecimal digit (either case), or -1.
constexpr int hexDigitValue(char32_t c) {
    if (c >= '0' && c <= '9')
        return int(c - '0');
    if (c >= 'a' && c <= 'f')
        return int(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return int(c - 'A' + 10);
    return -1;
}

// Full Unicode lowercase and uppercase mappings.
QString lowercased(QStringView s);
QString uppercased(QStringView s);
// The one fold of every text that serves as a key or is compared with one
// (person keys, stored priority people, chat scopes, the palette's names):
// NFC first, then the full lowercasing of the root locale, so that "ΣΣ"
// folds to "σς", "İ" to "i̇", "ß" stays and a decomposed "é" equals the
// composed one. Nothing that makes or compares keys lowercases otherwise.
QString keyFold(QStringView s);
// Each member lowercased, in the set's order; members that differ only in
// letter case give equal entries.
std::vector<QString> lowercasedArray(const std::set<QString>& texts);

// Equal after full lowercasing, by canonical equivalence.
bool equalsIgnoringCase(QStringView a, QStringView b);

// Whether `text` holds `word` (ASCII, lower case) in any case, as a
// case-blind pattern finds it: each letter also upper-cased, "k" also as the
// Kelvin sign and "s" also as the long s. A quick test before a case-blind
// pattern that needs the word; exact for words without "ss", "st", "ff", "fi"
// or "fl" (which full case folding also makes of single letters).
bool containsCaseBlind(QStringView text, QLatin1StringView word);

// The text with its first user-perceived character upper-cased (full
// mapping), the rest unchanged.
QString upperFirst(QStringView s);
// The text with its first user-perceived character lowercased.
QString lowerFirst(QStringView s);
// The same, unless the second character is upper case ("URL" stays).
QString lowercaseFirstLetter(QStringView s);

// The code point at `i` (a surrogate pair read whole); `width` gets its length
// in UTF-16 units.
inline char32_t codePointAt(QStringView s, qsizetype i, qsizetype* width) {
    const QChar c = s[i];
    if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
        *width = 2;
        return QChar::surrogateToUcs4(c, s[i + 1]);
    }
    *width = 1;
    return c.unicode();
}

// The code point that ends at `end`.
inline char32_t codePointBefore(QStringView s, qsizetype end, qsizetype* width) {
    const QChar c = s[end - 1];
    if (c.isLowSurrogate() && end >= 2 && s[end - 2].isHighSurrogate()) {
        *width = 2;
        return QChar::surrogateToUcs4(s[end - 2], c);
    }
    *width = 1;
    return c.unicode();
}

// The text without the code points for which `drop` holds at either end.
template <class Pred> QStringView trimmedWhere(QStringView s, Pred drop) {
    qsizetype begin = 0, end = s.size(), w = 0;
    while (begin < end && drop(codePointAt(s, begin, &w)))
        begin += w;
    while (end > begin && drop(codePointBefore(s, end, &w)))
        end -= w;
    return s.sliced(begin, end - begin);
}

} // namespace brx
