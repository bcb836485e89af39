#pragma once

// What the plain look of the widget shows for one snapshot, one size and one
// moment: which layout, and every text of it. The moment is the one the
// snapshot was read at, never a live clock, so a drawn entry stays as it was
// until the next read. The view only draws these.

#include "foundation/Timestamp.h"
#include "model/records/WidgetSnapshot.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx::widget {

// The widget's sizes: 170 × 170, 364 × 170 and 364 × 382.
enum class Family { small, medium, large };

struct UpNextRow {
    QString id;
    QString name;
    QString title;
    QString symbol;
    std::optional<QString> due;
    // "brenvix://card/…" of the item, or empty when rows are not links.
    QString link;
};

struct UpNextMeeting {
    QString name;
    QString time; // the start as a short clock time
    bool soon = false; // less than 15 minutes away, or begun
    std::optional<QString> owed;
};

struct UpNextLines {
    enum class Layout { notConnected, glass, small, medium, large };
    Layout layout = Layout::notConnected;

    // The not-connected layout's one sentence.
    QString notConnected;

    // The headline: the count and its words, or "Clear" and its words.
    bool clear = false;
    QString count;
    QString needYou;
    QString minutes; // "about 9 min", empty when below one minute

    std::optional<UpNextMeeting> meeting;
    std::optional<QString> stale;

    // The rows (medium and large), or a sentence in their place.
    std::vector<UpNextRow> rows;
    std::optional<QString> overflow;
    std::optional<QString> rowsNote;

    // Large only.
    std::optional<QString> free;
    std::optional<QString> waiting;
};

// A meeting line stays this long after the start.
inline constexpr double kMeetingShownAfterStart = 600;
// Less than this before the start, the meeting is soon.
inline constexpr double kMeetingSoon = 900;
// A snapshot checked longer ago than this asks for the app.
inline constexpr double kStaleAfter = 7200;

// The lines for `snapshot` at `now`. `largeRows` is how many rows the large
// layout has room for (6 down to 2).
UpNextLines plainLines(const WidgetSnapshot& snapshot, Family family, Timestamp now, bool linksRows,
                       int largeRows = 6);

// The next meeting as both looks show it at `now`: until ten minutes after
// its start, with what is owed only before it starts.
std::optional<UpNextMeeting> meetingLine(const WidgetSnapshot& snapshot, Timestamp now);

// `t` as a short clock time in the user's locale and time zone ("3:30 PM").
QString clockTime(Timestamp t);

} // namespace brx::widget
