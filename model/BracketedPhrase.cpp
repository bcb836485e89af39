/*
 * Finds a leftover placeholder in one forward scan. The text is first split into user-perceived
 * characters, so that lengths and bracket tests work on whole characters while the phrase is still
 * cut out by string offsets. Each opening bracket is then matched with a nearby closing one, and
 * the candidate goes through the letter, `within` and `notIn` tests before it is returned.
 */
#include "model/BracketedPhrase.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace brx {

namespace {

// The longest phrase between the brackets, in user-perceived characters.
constexpr qsizetype kMostCharacters = 80;

// A half-open range of UTF-16 offsets, never empty, so the character at `start` can always be
// read.
struct Cluster {
    qsizetype start;
    qsizetype end;
};

std::vector<Cluster> clustersOf(const QString& text) {
    std::vector<Cluster> out;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype previous = 0;
    for (qsizetype at = finder.toNextBoundary(); at != -1; at = finder.toNextBoundary()) {
        if (at > previous)
            out.push_back({previous, at});
        previous = at;
    }
    return out;
}

// A bracket joined with a combining mark spans more than one code unit and does not match.
bool isCharacter(const QString& text, const Cluster& c, char16_t ch) {
    return c.end - c.start == 1 && text.at(c.start).unicode() == ch;
}

// A line feed, also as part of a CR LF pair (one user-perceived character).
bool isLineFeed(const QString& text, const Cluster& c) {
    return QStringView(text).mid(c.start, c.end - c.start).contains(u'\n');
}

// A user-perceived character counts as a letter when its first code point is one.
bool isLetter(const QString& text, const Cluster& c) {
    const QChar first = text.at(c.start);
    // Letters outside the basic plane take two code units, which must be joined before the test.
    if (first.isHighSurrogate() && c.end - c.start > 1 && text.at(c.start + 1).isLowSurrogate())
        return QChar::isLetter(QChar::surrogateToUcs4(first, text.at(c.start + 1)));
    return first.isLetter();
}

} // namespace

std::optional<QString> firstBracketedPhrase(const QString& text, const std::optional<QString>& within,
                                            const TextList& notIn) {
    const std::vector<Cluster> clusters = clustersOf(text);
    const std::size_t count = clusters.size();
    std::size_t i = 0;
    while (i < count) {
        if (!isCharacter(text, clusters[i], u'[')) {
            ++i;
            continue;
        }
        // The first bracket or line feed after the opening bracket, within reach.
        std::size_t j = i + 1;
        // The bound lets `j` reach the character after 80 inside ones, so a closing bracket there
        // still counts; an 81st inside character ends the search as too long.
        while (j < count && j - i - 1 <= std::size_t(kMostCharacters) && !isCharacter(text, clusters[j], u'[') &&
               !isCharacter(text, clusters[j], u']') && !isLineFeed(text, clusters[j]))
            ++j;
        const std::size_t inside = j - i - 1;
        const bool closes = j < count && isCharacter(text, clusters[j], u']') && inside >= 1 &&
                            inside <= std::size_t(kMostCharacters);
        const bool isLink = closes && j + 1 < count && isCharacter(text, clusters[j + 1], u'(');
        // Advancing by one lets a later opening bracket have its turn: in "[see [name]" the first
        // attempt stops at the second bracket, which then starts its own match.
        if (!closes || isLink) {
            ++i;
            continue;
        }
        const QString phrase = text.mid(clusters[i].start, clusters[j].end - clusters[i].start);
        i = j + 1;

        qsizetype letters = 0;
        // `i` is already past the closing bracket, so this range covers just the characters
        // between the brackets.
        for (std::size_t k = i - inside - 1; k < i - 1; ++k)
            letters += isLetter(text, clusters[k]) ? 1 : 0;
        if (letters < 2)
            continue;
        if (within && !within->contains(phrase, Qt::CaseSensitive))
            continue;
        if (std::any_of(notIn.begin(), notIn.end(),
                        [&](const QString& other) { return other.contains(phrase, Qt::CaseSensitive); }))
            continue;
        return phrase;
    }
    return std::nullopt;
}

} // namespace brx
