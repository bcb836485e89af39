#pragma once

// Items of the list as palette hits: where the typed words were found in an
// item (what its row shows, or deeper: the mail's subject, the summary, the
// reason, the reply draft), the row of a hit with a short stretch of that
// text around the first word, and the order of hits.

#include "capture/PaletteItem.h"
#include "model/Loop.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <vector>

namespace brx::capture {

// Where a hit's words were found, with the text they were found in (none
// for what the row shows).
struct Found {
    enum class Place { shown, subject, summary, why, draft };
    Place place = Place::shown;
    QString text{};

    // 0 for what the row shows, up to 4 for the draft.
    int depth() const;

    friend bool operator==(const Found&, const Found&) = default;
};

// A hit: the item where it stands (in the list searched, which outlives the
// hit) and where its words were found.
struct Hit {
    const Loop* loop = nullptr;
    Found found{};
};

// An item's places as they are searched, in the order tried: what its row
// shows, and those of the subject, summary, reason and draft it has, each
// lower-cased. Made once per item while the list stays as it is, so that a
// keystroke lower-cases nothing.
struct SearchText {
    struct Place {
        Found::Place place = Found::Place::shown;
        QString lowered{};
    };
    std::vector<Place> places{};
};
SearchText searchText(const Loop& loop);

// Characters shown before and after the first word found in a snippet.
inline constexpr int kSnippetBefore = 16;
inline constexpr int kSnippetAfter = 40;

// The hit of an item for the query's words (lower case); every item is a
// hit with nothing typed. The hit points at `loop`.
std::optional<Hit> hitFor(const Loop& loop, const QStringList& words);
std::optional<Hit> hitFor(const Loop& loop, const SearchText& text, const QStringList& words);
// The deepest of the places where each word is first found; none when some
// word is nowhere in the item. `words` is not empty. `text` is the item's
// searchText.
std::optional<Found> whereFound(const Loop& loop, const QStringList& words);
std::optional<Found> whereFound(const Loop& loop, const SearchText& text, const QStringList& words);
// The palette row of a hit.
PaletteItem hitRow(const Loop& loop, const Found& found, const QStringList& words);
// "Subject: …", "Draft: …" or the snippet alone; none for what the row shows.
std::optional<QString> foundLabel(const Found& found, const QStringList& words);
// The text on one line, cut to `before` characters (grapheme clusters) before
// the first word found (ignoring case) and `after` from it, each end moved out
// to a space and marked "…" where it cuts the text. Positions are those of
// the text as given, never of a lower-cased copy.
QString foundSnippet(QStringView text, const QStringList& words, int before = kSnippetBefore,
                     int after = kSnippetAfter);
// True when hit `a`, tried at `aPlace`, comes before hit `b` at `bPlace`:
// shallower first, then in the order tried.
bool hitOrder(const Hit& a, std::size_t aPlace, const Hit& b, std::size_t bPlace);

} // namespace brx::capture
