/*
 * Matches typed words against the texts of one list item and turns a match into a palette row.
 * searchText lower-cases the item's texts from shallow to deep, whereFound looks each word up in
 * them and settles on the deepest place it needed, and hitFor wraps that as a hit. hitRow then
 * asks foundLabel, and through it foundSnippet, for a stretch of the text in its original case.
 * Nothing is remembered between calls, so a prepared SearchText has to be passed with the loop it
 * was made from.
 */
#include "capture/SearchHits.h"

#include "foundation/Text.h"

#include <QTextBoundaryFinder>
#include <array>
#include <vector>

namespace brx::capture {

namespace {

// The depth of each place, in the order of Found::Place.
constexpr std::array<int, 5> kFoundDepths = {0, 1, 2, 3, 4};

// The grapheme clusters of a text, as offsets (UTF-16) of their starts, with
// the text's length last.
std::vector<qsizetype> graphemeStarts(const QString& text) {
    // The list opens with 0 and closes with the text's length, so cluster c runs from starts[c] to
    // starts[c + 1] and there is one entry more than there are clusters. An empty text gives {0},
    // which means no clusters.
    std::vector<qsizetype> starts{0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = finder.toNextBoundary(); at != -1 && at <= text.size(); at = finder.toNextBoundary())
        if (at > starts.back()) starts.push_back(at);
    if (starts.back() != text.size()) starts.push_back(text.size());
    return starts;
}

// The last component of a path, trailing slashes ignored: "/work/app/" gives "app". A path of
// slashes alone shrinks to "/" and is returned as that rather than as an empty name; a path
// without a slash comes back whole.
QString folderName(const QString& path) {
    QStringView trimmed(path);
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf(QLatin1Char('/'));
    return (slash < 0 || trimmed.size() == 1 ? trimmed : trimmed.sliced(slash + 1)).toString();
}

} // namespace

int Found::depth() const {
    // The enum's value is the index, so the table needs one entry per Place in the same order;
    // at() throws for a value beyond it.
    return kFoundDepths.at(static_cast<std::size_t>(place));
}

namespace {

// The text of a place as found in the item (what the row shows is not kept).
QString placeText(const Loop& loop, Found::Place place) {
    switch (place) {
    case Found::Place::subject:
        return loop.gmail ? loop.gmail->subject : QString();
    case Found::Place::summary:
        return loop.gist.value_or(QString());
    case Found::Place::why:
        return loop.why;
    case Found::Place::draft:
        return loop.draft.value_or(QString());
    case Found::Place::shown:
        break;
    }
    return QString();
}

} // namespace

SearchText searchText(const Loop& loop) {
    SearchText text;
    const QString cwd = loop.agent ? folderName(loop.agent->cwd) : QString();
    const QString inbox = loop.gmail ? loop.gmail->teamInbox.value_or(QString()) : QString();
    // The spaces between the fields keep a word that has no space in it from matching across two
    // of them, such as the end of the counterpart and the start of the title.
    text.places.push_back({Found::Place::shown, lowercased(loop.counterpart + QLatin1Char(' ') + loop.title +
                                                           QLatin1Char(' ') + cwd + QLatin1Char(' ') + inbox)});
    // The pushes go from shallow to deep because whereFound stops at the first place that holds a
    // word.
    if (loop.gmail) text.places.push_back({Found::Place::subject, lowercased(loop.gmail->subject)});
    if (loop.gist) text.places.push_back({Found::Place::summary, lowercased(*loop.gist)});
    if (!loop.why.isEmpty()) text.places.push_back({Found::Place::why, lowercased(loop.why)});
    if (loop.draft) text.places.push_back({Found::Place::draft, lowercased(*loop.draft)});
    return text;
}

std::optional<Found> whereFound(const Loop& loop, const QStringList& words) {
    return whereFound(loop, searchText(loop), words);
}

std::optional<Found> whereFound(const Loop& loop, const SearchText& text, const QStringList& words) {
    const std::vector<SearchText::Place>& places = text.places;
    // Each word counts at the shallowest place that holds it, and the deepest of those wins. With
    // one word in the row (depth 0) and another first met in the summary (depth 2), the result is
    // the summary.
    std::optional<std::size_t> deepest;
    for (const QString& word : words) {
        std::optional<std::size_t> at;
        for (std::size_t i = 0; i < places.size() && !at; ++i)
            if (places[i].lowered.contains(word)) at = i;
        if (!at) return std::nullopt;
        if (!deepest || Found{places[*at].place}.depth() > Found{places[*deepest].place}.depth()) deepest = at;
    }
    if (!deepest) return std::nullopt;
    const Found::Place place = places[*deepest].place;
    // The text is taken from the loop and not from the lowered copy, so the snippet keeps its
    // original case.
    return Found{place, placeText(loop, place)};
}

std::optional<Hit> hitFor(const Loop& loop, const QStringList& words) {
    if (words.isEmpty()) return Hit{&loop, Found{}};
    return hitFor(loop, searchText(loop), words);
}

std::optional<Hit> hitFor(const Loop& loop, const SearchText& text, const QStringList& words) {
    // Answered before the search, since whereFound gives none when there are no words.
    if (words.isEmpty()) return Hit{&loop, Found{}};
    if (std::optional<Found> found = whereFound(loop, text, words)) return Hit{&loop, std::move(*found)};
    return std::nullopt;
}

QString foundSnippet(QStringView text, const QStringList& words, int before, int after) {
    const QString collapsed = text.toString().simplified();
    const std::vector<qsizetype> starts = graphemeStarts(collapsed);
    const auto count = static_cast<qsizetype>(starts.size()) - 1; // clusters

    // The text lower-cased cluster by cluster, with the cluster each of its
    // units came from, so a match found there is placed in the original.
    QString folded;
    // Holds one entry per UTF-16 unit of folded, so an index found there leads back to its cluster
    // even where lower-casing changed the length.
    std::vector<qsizetype> clusterOf;
    for (qsizetype c = 0; c < count; ++c) {
        const QString piece = lowercased(QStringView(collapsed).sliced(starts[c], starts[c + 1] - starts[c]));
        folded += piece;
        clusterOf.insert(clusterOf.end(), piece.size(), c);
    }
    std::optional<qsizetype> first;
    for (const QString& word : words) {
        const QString needle = lowercased(word);
        // An empty needle would be found at 0 and pin the snippet to the start of the text.
        if (needle.isEmpty()) continue;
        const qsizetype at = folded.indexOf(needle);
        // The earliest match in the text counts, whichever word it belongs to.
        if (at >= 0 && (!first || clusterOf[at] < *first)) first = clusterOf[at];
    }
    if (!first) return collapsed;

    const auto isSpace = [&](qsizetype c) { return collapsed.at(starts[c]) == QLatin1Char(' '); };
    qsizetype start = *first - before;
    bool lead = false;
    // With the match at cluster 20 and before = 16, start is 4; if the nearest space to the left
    // is cluster 2, start moves to 3 and the snippet is marked as cut. A walk that reaches 0 has
    // cut nothing.
    if (start < 1) {
        start = 0;
    } else {
        while (start > 0 && !isSpace(start - 1))
            --start;
        lead = start > 0;
    }
    qsizetype end = *first + after;
    bool trail = false;
    if (end >= count) {
        end = count;
    } else {
        // end is exclusive, so the space it stops on stays out of the snippet. It may reach count,
        // for which starts has its closing entry.
        while (end < count && !isSpace(end))
            ++end;
        trail = end < count;
    }
    QString snippet = QStringView(collapsed).sliced(starts[start], starts[end] - starts[start]).toString();
    if (lead) snippet.prepend(QChar(0x2026));
    if (trail) snippet.append(QChar(0x2026));
    return snippet;
}

std::optional<QString> foundLabel(const Found& found, const QStringList& words) {
    switch (found.place) {
    case Found::Place::subject:
        return QStringLiteral("Subject: ") + foundSnippet(found.text, words);
    case Found::Place::summary:
    case Found::Place::why:
        return foundSnippet(found.text, words);
    case Found::Place::draft:
        return QStringLiteral("Draft: ") + foundSnippet(found.text, words);
    case Found::Place::shown:
        break;
    }
    return std::nullopt;
}

PaletteItem hitRow(const Loop& loop, const Found& found, const QStringList& words) {
    QString subtitle = loop.counterpartLabel();
    if (const std::optional<QString> label = foundLabel(found, words)) subtitle += kPaletteJoin + *label;
    return PaletteItem{
        .group = PaletteItem::Group::open,
        .title = loop.displayTitle(),
        .subtitle = subtitle,
        .symbol = loop.kindSymbol(),
        .person =
            loop.isFromCodingAgent() || loop.promiseForMe() ? std::nullopt : std::optional(loop.counterpart),
        .command = palette::Focus{loop.id},
        .key = loop.id,
    };
}

bool hitOrder(const Hit& a, std::size_t aPlace, const Hit& b, std::size_t bPlace) {
    // Depth decides first: a hit at depth 0 tried tenth precedes one at depth 1 tried second.
    // Equal depth and place give false both ways, as a sort needs.
    if (a.found.depth() != b.found.depth()) return a.found.depth() < b.found.depth();
    return aPlace < bPlace;
}

} // namespace brx::capture
