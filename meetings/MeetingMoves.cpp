// Meetings that moved on the calendar.

#include "meetings/MeetingMoves.h"

#include "ai/DraftingBlocks.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "foundation/ZonedDateText.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/records/LocalTime.h"
#include "model/records/Meeting.h"
#include "model/records/Moment.h"

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

namespace brx {

namespace {

// A remembered start is kept this long after it; a move counts as recent
// this long after it was noticed.
constexpr double kStartKept = 86400;
// 18 hours in seconds (18 × 3600): a move noticed at 17:00 still counts until 11:00 the next day.
constexpr double kRecentMove = 64800;
constexpr std::size_t kMostNamed = 3;

} // namespace

// Where both lists hold a meeting, today's copy is the one kept.
std::vector<Meeting> meetings::todayAndWeek(const std::vector<Meeting>& today, const std::vector<Meeting>& week) {
    std::vector<Meeting> out = today;
    std::set<QString> ids;
    for (const Meeting& m : today)
        ids.insert(m.id);
    for (const Meeting& m : week)
        if (!ids.contains(m.id))
            out.push_back(m);
    return out;
}

// Compares each start with the one remembered from the pass before. A meeting seen at 10:00, then
// 11:00, then 12:00 has a move from 10:00 throughout, with `noticed` renewed at each change; back
// at 10:00, the move is erased.
void meetings::noticeMeetingMoves(AppModel& model, const std::vector<Meeting>& meetings) {
    const Timestamp now = coreState(model).exactNow;
    TextMap<Timestamp>& starts = dayState(model).meetingStarts;
    // A copy, unlike `starts`, which is edited in place: the moves go back in one piece through
    // setMeetingMoves() at the end.
    TextMap<MeetingMove> moves = dayState(model).meetingMoves();
    for (const Meeting& m : meetings) {
        if (!(m.end > now))
            continue;
        if (const auto seen = starts.find(m.id); seen != starts.end() && seen->second != m.start) {
            const auto earlier = moves.find(m.id);
            if (earlier != moves.end() && earlier->second.from == m.start)
                moves.erase(earlier);
            else
                moves[m.id] = MeetingMove{earlier != moves.end() ? earlier->second.from : seen->second, now};
        }
        // Must follow the comparison above, which needs the earlier start. A meeting seen for the
        // first time is only remembered here and gets no move.
        starts[m.id] = m.start;
    }
    // Starts are pruned before moves, since a move is kept just as long as its meeting has a
    // remembered start.
    std::erase_if(starts, [&](const auto& entry) { return !(entry.second > now - kStartKept); });
    std::erase_if(moves, [&](const auto& entry) { return !starts.contains(entry.first); });
    dayState(model).setMeetingMoves(std::move(moves));
}

bool meetings::wasMovedRecently(const AppModel& model, const Meeting& meeting) {
    const TextMap<MeetingMove>& moves = dayState(model).meetingMoves();
    const auto move = moves.find(meeting.id);
    if (move == moves.end())
        return false;
    (void)coreState(model).shownNow(); // a read of now, so that a view asks again as time passes
    // `noticed` was stamped from `exactNow` too, so both ends of the difference come from the same
    // clock.
    return coreState(model).exactNow - move->second.noticed < kRecentMove;
}

// Has no age limit of its own: the note lasts as long as the move is kept, beyond the span of
// wasMovedRecently().
std::optional<QString> meetings::movedNote(const AppModel& model, const Meeting& meeting, const QLocale& locale,
                                           const QTimeZone& zone) {
    const TextMap<MeetingMove>& moves = dayState(model).meetingMoves();
    const auto move = moves.find(meeting.id);
    if (move == moves.end())
        return std::nullopt;
    const Timestamp from = move->second.from;
    // The days are compared in `zone`, so the same move may read "Moved from 10:00" in one zone
    // and "Moved from Tue 10:00" in another. The "j" in the skeleton lets the locale choose a 12
    // or 24-hour clock.
    const QString when = localDate(from, zone) == localDate(meeting.start, zone)
                             ? timeOfDayText(from, locale, zone)
                             : zonedSkeletonText(from, QStringLiteral("EEEjmm"), locale, zone);
    return QStringLiteral("Moved from ") + when;
}

std::optional<QString> meetings::movedLaterTodayLine(const AppModel& model, const QLocale& locale,
                                                     const QTimeZone& zone) {
    std::vector<Meeting> left = list::meetingsLeftToday(model);
    if (left.empty())
        return std::nullopt;
    TextList named;
    // Starting at the second entry relies on the empty check above. The limit counts the moved
    // meetings named, not those looked at, so unmoved ones in between use up no place.
    for (auto m = left.begin() + 1; m != left.end() && named.size() < kMostNamed; ++m)
        if (wasMovedRecently(model, *m))
            named.push_back(m->title + QStringLiteral(", now ") + timeOfDayText(m->start, locale, zone));
    if (named.empty())
        return std::nullopt;
    return QStringLiteral("Moved: ") + drafting::andList(named, locale) + u'.';
}

} // namespace brx
