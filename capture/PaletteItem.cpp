/*
 * Gives palette rows their headings and identities, and tests and splits typed text. The headings
 * are found by the numeric value of a `Group`, so the enum, the labels and `allPaletteGroups` must
 * keep the same order and length. The identity of a row is built on its heading, which keeps equal
 * keys in different groups apart.
 */
#include "capture/PaletteItem.h"

#include <QTextBoundaryFinder>

namespace brx::capture {

namespace {

// The headings, in the order of the groups.
const std::array<const char*, 13>& paletteGroupLabels() {
    // Position is the only link to the enum: `Group::open` has the value 3 and so gets the fourth
    // label, "Up next". A new group needs its label at the same place.
    static const std::array<const char*, 13> labels = {
        "Draft",     "Today",         "Actions",
        "Up next",   "Meetings",      "People",
        "Companies", "Meeting notes", "From your mail and meetings",
        "You said",  "Later",         "Remember",
        "In Zozazo",
    };
    return labels;
}

// Whether the character (a grapheme cluster) starting with `cluster` is a
// letter: its first code point decides, so a letter with combining marks
// stays one letter.
bool startsWithLetter(QStringView cluster) {
    // `toUcs4` joins surrogate pairs, so a letter beyond the 16-bit range is tested whole. An
    // empty cluster gives 0, which is no letter.
    const char32_t first = cluster.isEmpty() ? 0 : cluster.toUcs4().value(0);
    return QChar::isLetter(first);
}

} // namespace

const std::array<PaletteItem::Group, 13>& allPaletteGroups() {
    using G = PaletteItem::Group;
    static const std::array<G, 13> groups = {G::draft,   G::today,     G::actions,  G::open,  G::calendar,
                                             G::people,  G::companies, G::meetings, G::found, G::said,
                                             G::snoozed, G::remember,  G::closed};
    return groups;
}

QString groupLabel(PaletteItem::Group group) {
    // `at` throws on a value past the last label instead of reading beyond the array.
    return QString::fromUtf8(paletteGroupLabels().at(static_cast<size_t>(group)));
}

QString PaletteItem::id() const {
    return groupLabel(group) + QLatin1Char(':') + key.value_or(title);
}

bool containsEveryPiece(QStringView text, const QStringList& pieces) {
    for (const QString& piece : pieces)
        if (!text.contains(piece)) return false;
    return true;
}

bool containsEveryWord(QStringView text, const QStringList& words) {
    if (words.isEmpty()) return true;
    return containsEveryPiece(text.toString().toLower(), words);
}

QStringList paletteWords(QStringView text) {
    QStringList words;
    QString word;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.toString());
    qsizetype from = 0;
    for (qsizetype to = finder.toNextBoundary(); to != -1 && from < text.size();
         to = finder.toNextBoundary()) {
        const QStringView cluster = text.sliced(from, to - from);
        from = to;
        // Hyphens count as part of a word, digits don't: "follow-up" stays whole, while "q3 plan"
        // gives q and plan.
        if (cluster == u"-" || startsWithLetter(cluster)) {
            word += cluster;
        } else if (!word.isEmpty()) {
            words.append(word);
            word.clear();
        }
    }
    // The last word may have no separator after it to close it.
    if (!word.isEmpty()) words.append(word);
    return words;
}

} // namespace brx::capture
