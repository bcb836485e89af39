/*
 * Compares, folds, trims, splits and shortens Unicode text. Many functions test for ASCII first,
 * because such text is its own NFC form and needs no ICU; the rest goes through Qt's normalisation
 * or ICU's root-locale case mappings, so results do not follow the user's language. Keys are built
 * by normalising first and lowercasing second. Cutting and first-letter changes count grapheme
 * clusters, so an accent stays with its letter.
 */
#include "foundation/Text.h"

#include <QList>
#include <QStringDecoder>
#include <QTextBoundaryFinder>
#include <charconv>
#include <cstring>
#include <unicode/uchar.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace brx {

bool isAscii(QStringView s) {
    const char16_t* p = s.utf16();
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i)
        if (p[i] >= 0x80)
            return false;
    return true;
}

// The slow half of textEquals, which has already compared the raw units. Two ASCII texts that
// reach this point differ, hence false; called directly with equal ASCII texts it would also give
// false.
bool textEqualsCanonically(QStringView a, QStringView b) {
    if (isAscii(a) && isAscii(b))
        return false;
    return a.toString().normalized(QString::NormalizationForm_C) ==
           b.toString().normalized(QString::NormalizationForm_C);
}

QString canonicalText(const QString& s) {
    if (isAscii(s))
        return s;
    return s.normalized(QString::NormalizationForm_C);
}

QStringView trimSpacesAndTabs(QStringView s) {
    // The bound comes before the cast to 16 bits: without it U+10020 would be cut to U+0020 and
    // taken for a space.
    return trimmedWhere(s, [](char32_t c) { return c < 0x10000 && isSpaceOrTab(char16_t(c)); });
}

QString trimmedText(QStringView s) {
    return trimmedWhere(s, [](char32_t c) { return u_hasBinaryProperty(UChar32(c), UCHAR_WHITE_SPACE); }).toString();
}

QStringList whiteSpaceWords(QStringView s) {
    QStringList words;
    qsizetype start = -1;
    // Runs one step past the last unit, so that the end of the text closes a last word just as
    // white space does. A start of -1 means no word is open.
    for (qsizetype i = 0; i <= s.size(); ++i) {
        // Every White_Space character lies in the basic plane.
        const bool space = i == s.size() || u_hasBinaryProperty(UChar32(s[i].unicode()), UCHAR_WHITE_SPACE);
        if (space && start >= 0) {
            words.append(s.mid(start, i - start).toString());
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
    return words;
}

QString lowercased(QStringView s) {
    if (isAscii(s)) {
        QString out(s.size(), Qt::Uninitialized);
        char16_t* o = reinterpret_cast<char16_t*>(out.data());
        for (qsizetype i = 0; i < s.size(); ++i) {
            const char16_t c = s[i].unicode();
            o[i] = c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
        }
        return out;
    }
    icu::UnicodeString u(reinterpret_cast<const UChar*>(s.utf16()), int32_t(s.size()));
    // The root locale keeps "I" lowercasing to "i" even for a Turkish user, so folded keys stay
    // the same under every language setting.
    u.toLower(icu::Locale::getRoot());
    return QString(reinterpret_cast<const QChar*>(u.getBuffer()), u.length());
}

QString keyFold(QStringView s) {
    if (isAscii(s))
        return lowercased(s);
    return lowercased(canonicalText(s.toString()));
}

std::vector<QString> lowercasedArray(const std::set<QString>& texts) {
    std::vector<QString> out;
    out.reserve(texts.size());
    for (const QString& text : texts)
        out.push_back(lowercased(text));
    return out;
}

QString uppercased(QStringView s) {
    if (isAscii(s))
        return s.toString().toUpper();
    icu::UnicodeString u(reinterpret_cast<const UChar*>(s.utf16()), int32_t(s.size()));
    u.toUpper(icu::Locale::getRoot());
    return QString(reinterpret_cast<const QChar*>(u.getBuffer()), u.length());
}

bool equalsIgnoringCase(QStringView a, QStringView b) { return textEquals(lowercased(a), lowercased(b)); }

bool containsCaseBlind(QStringView text, QLatin1StringView word) {
    const auto folded = [](char16_t c) -> char16_t {
        if (c >= u'A' && c <= u'Z')
            return char16_t(c + (u'a' - u'A'));
        return c == 0x212A ? u'k' : c == 0x017F ? u's' : c;
    };
    const qsizetype n = word.size();
    // An empty word matches at once, even in an empty text.
    for (qsizetype at = 0; at + n <= text.size(); ++at) {
        qsizetype k = 0;
        while (k < n && folded(text[at + k].unicode()) == char16_t(word[k].unicode()))
            ++k;
        if (k == n)
            return true;
    }
    return false;
}

// The lines are views into the given text, so its characters must outlive the list.
QList<QStringView> nonEmptyLines(QStringView text) {
    QList<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        // The end of the text acts as a last line break; the zero stands in because there is no
        // unit to read there.
        const char16_t c = end ? 0 : text[i].unicode();
        if (!end && !isLineBreak(c))
            continue;
        if (i > start)
            lines.append(text.sliced(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    return lines;
}

QString cutText(QStringView text, qsizetype limit) {
    if (text.size() <= limit) // no more characters than UTF-16 units
        return text.toString();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype characters = 0;
    // The end of the last character that still fits. For "abcde" with limit 3 the boundary at 4
    // makes the count 4, so the first 3 units are kept and the result is "abc…". A text of exactly
    // the limit never gets past it and comes back whole.
    qsizetype cutAt = 0;
    for (qsizetype at = finder.toNextBoundary(); at != -1; at = finder.toNextBoundary()) {
        if (at == 0)
            continue;
        if (++characters > limit)
            return trimmedText(text.first(cutAt)) + QChar(0x2026);
        cutAt = at;
    }
    return text.toString();
}

namespace {
// The length of the first user-perceived character of a text that is not
// empty.
qsizetype firstGraphemeLength(QStringView s) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s.constData(), s.size());
    const qsizetype first = finder.toNextBoundary();
    return first <= 0 ? s.size() : first;
}
} // namespace

QString upperFirst(QStringView s) {
    if (s.isEmpty())
        return {};
    const qsizetype first = firstGraphemeLength(s);
    // The full mapping may lengthen the text: "ßa" becomes "SSa".
    return uppercased(s.first(first)) + s.sliced(first).toString();
}

QString lowerFirst(QStringView s) {
    if (s.isEmpty())
        return {};
    const qsizetype first = firstGraphemeLength(s);
    return lowercased(s.first(first)) + s.sliced(first).toString();
}

QString lowercaseFirstLetter(QStringView s) {
    // The second user-perceived character, not the second code point: a
    // first letter with a combining accent ("E\u0301U") is one character.
    const QStringView second = s.sliced(s.isEmpty() ? 0 : firstGraphemeLength(s));
    // Two units are enough to hold one code point outside the basic plane; only the first point is
    // looked at.
    const QList<uint> points = second.left(2).toUcs4();
    // "URL" has an upper-case "R" second and is returned as it is, "Url" becomes "url", and a lone
    // "A" has no second character and becomes "a".
    if (!points.isEmpty() && QChar::isUpper(char32_t(points[0])))
        return s.toString();
    return lowerFirst(s);
}

std::optional<QString> strictUtf8(QByteArrayView bytes) {
    // Stateless makes a sequence broken off at the end of the bytes an error, instead of holding
    // it back for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding happens in this conversion to QString, so the error can be asked for only
    // afterwards.
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) return std::nullopt;
    return text;
}

QString fixedDecimals(double value, int places) {
    // The largest double has 309 digits before the point; with sign and point that leaves room for
    // 41 places. When the buffer is too small, QString::number does the work.
    char buffer[352];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, places);
    if (written.ec != std::errc())
        return QString::number(value, 'f', places);
    return QString::fromLatin1(buffer, int(written.ptr - buffer));
}

} // namespace brx
