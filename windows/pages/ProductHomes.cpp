/*
 * Gives each home its title, symbol, in-use and new state and count, and works out the meeting
 * lists and recap lines. The status functions keep nothing themselves: they read the model on each
 * call, and homeIsNew builds on homeIsOn. Apart from comingUpToday, the meeting functions work
 * only on the lists, `now` and calendar passed in. endedMeetings merges four sources into one
 * entry per title key; recapLine then finds an entry's cards, by record id if it has a record,
 * otherwise by title key and day of end.
 */
#include "windows/pages/ProductHomes.h"

#include "day/DayLabels.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "foundation/ZonedDateText.h"
#include "google/EventTimes.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/Meeting.h"
#include "model/records/Moment.h"

#include <QLocale>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace brx::windows {

std::optional<ProductHome> parseProductHome(const QString& raw) { return enumFromText<ProductHome>(raw); }

// homeIsNew looks for this same text in the productsSeen preference, so a changed text would make
// homes already seen count as unseen.
QString productHomeRaw(ProductHome home) { return enumText(home); }

QString productHomeTitle(ProductHome home) {
    switch (home) {
    case ProductHome::today: return QStringLiteral("Today");
    case ProductHome::inbox: return QStringLiteral("Email");
    case ProductHome::meetings: return QStringLiteral("Meeting notes");
    case ProductHome::voice: return QStringLiteral("Voice typing");
    case ProductHome::agents: return QStringLiteral("Agents");
    case ProductHome::here: return QStringLiteral("Heads-up");
    }
    return {};
}

QString productHomeSymbol(ProductHome home) {
    switch (home) {
    case ProductHome::today: return QStringLiteral("sun.max");
    case ProductHome::inbox: return QStringLiteral("tray");
    case ProductHome::meetings: return QStringLiteral("calendar");
    case ProductHome::voice: return QStringLiteral("mic");
    case ProductHome::agents: return QStringLiteral("chevron.left.forwardslash.chevron.right");
    case ProductHome::here: return QStringLiteral("bell");
    }
    return {};
}

const std::vector<ProductHome>& allProductHomes() {
    // Built on the first call and kept for the life of the program, so callers may hold on to the
    // reference.
    static const std::vector<ProductHome> all = [] {
        std::vector<ProductHome> homes;
        for (std::size_t i = 0; i < enumCount<ProductHome>(); ++i)
            homes.push_back(ProductHome(i));
        // The cast from an index needs the enum's values to run from 0 without gaps, and their
        // order becomes the order of the homes.
        return homes;
    }();
    return all;
}

const std::vector<ProductHome>& productHomeProducts() {
    static const std::vector<ProductHome> products = [] {
        std::vector<ProductHome> homes;
        for (ProductHome home : allProductHomes())
            if (home != ProductHome::today)
                homes.push_back(home);
        return homes;
    }();
    return products;
}

bool agentsAreSetUp(const AppModel& model) {
    return !agentsState(model).agentsSetUp().empty() || !agentsState(model).agentsOutdated().empty() ||
           !coreState(model).prefs().agentsHeardFrom.empty();
}

bool homeIsOn(const AppModel& model, ProductHome home) {
    const Preferences& prefs = coreState(model).prefs();
    switch (home) {
    case ProductHome::today: return true;
    case ProductHome::inbox:
        return !sourcesState(model).googleAccounts().empty();
    case ProductHome::meetings:
        return dayState(model).granolaConnected() || (prefs.meetingNotes && meetingNotesPreview(model));
    case ProductHome::voice: return prefs.dictation;
    // Cards alone are enough: an agent card puts the home in use even while agentsAreSetUp is
    // false.
    case ProductHome::agents: return agentsAreSetUp(model) || !list::agentCardsNow(model).empty();
    case ProductHome::here: return prefs.showWhereYouAre && !prefs.headsUpOff;
    }
    return false;
}

bool homeIsNew(const AppModel& model, ProductHome home) {
    if (home != ProductHome::voice && home != ProductHome::here)
        return false;
    const TextList& seen = coreState(model).prefs().productsSeen;
    // Both conditions must hold, so switching a feature on ends its "new" state even if the home
    // was never visited.
    return std::find(seen.begin(), seen.end(), productHomeRaw(home)) == seen.end() && !homeIsOn(model, home);
}

int homeCount(AppModel& model, ProductHome home) {
    switch (home) {
    case ProductHome::today:
        return int(needsYou(model).size());
    case ProductHome::inbox: {
        // A Gmail loop in this list counts twice across the sidebar, once here and once in the
        // number for Today.
        const std::vector<Loop>& needs = needsYou(model);
        return int(std::count_if(needs.begin(), needs.end(),
                                 [](const Loop& loop) { return loop.source == Loop::Source::gmail; }));
    }
    case ProductHome::meetings: return int(comingUpToday(model).size());
    case ProductHome::agents: return int(list::agentCardsNow(model).size());
    case ProductHome::voice:
    case ProductHome::here: return 0;
    }
    return 0;
}

// ---- Coming-up meetings

namespace {

// Can come back empty, and each caller picks its own fallback: comingUpToday uses `now`,
// comingUpDays leaves the meeting out, and comingUpDayTitle says "Today".
std::optional<Timestamp> dayStartOf(Timestamp t, const Calendar& calendar, qint64 days = 0) {
    return startOfDayAfter(t, days, calendar);
}

} // namespace

std::vector<Meeting> comingUpToday(const AppModel& model) {
    const Timestamp now = coreState(model).exactNow;
    // The limit is the start of tomorrow and is itself excluded: a meeting at 00:00 tomorrow is
    // dropped, one at 23:59 today stays. There is no lower limit, so a meeting already under way
    // is kept.
    const Timestamp limit = dayStartOf(now, Calendar::current(), 1).value_or(now);
    std::vector<Meeting> today = comingUp(model);
    std::erase_if(today, [limit](const Meeting& m) { return !(m.start < limit); });
    return today;
}

std::vector<Timestamp> comingUpDays(const std::vector<Meeting>& meetings, Timestamp now, const Calendar& calendar) {
    std::vector<Timestamp> days;
    const std::optional<Timestamp> today = dayStartOf(now, calendar);
    for (const Meeting& meeting : meetings) {
        std::optional<Timestamp> day = dayStartOf(meeting.start, calendar);
        if (!day)
            continue;
        // Without this a meeting running past midnight would get a day of its own in the past. At
        // 00:15, one begun at 23:30 yesterday is filed under today.
        if (today && *day < *today)
            day = today;
        if (std::find(days.begin(), days.end(), *day) == days.end())
            days.push_back(*day);
    }
    std::sort(days.begin(), days.end());
    return days;
}

QString comingUpDayTitle(Timestamp day, Timestamp now, const Calendar& calendar) {
    const std::optional<Timestamp> dayStart = dayStartOf(day, calendar);
    const std::optional<Timestamp> todayStart = dayStartOf(now, calendar);
    if (!dayStart || !todayStart)
        return QStringLiteral("Today");
    // Lifting earlier days to today's start lets the one comparison below cover both today and the
    // past.
    const Timestamp shown = std::max(*dayStart, *todayStart);
    if (shown == *todayStart)
        return QStringLiteral("Today");
    if (const std::optional<Timestamp> tomorrow = dayStartOf(now, calendar, 1); tomorrow && shown == *tomorrow)
        return QStringLiteral("Tomorrow");
    // Only the weekday is given, so on a Monday the Monday a week ahead also reads just "Monday".
    return zonedSkeletonText(day, QStringLiteral("EEEE"), QLocale(), calendar.timeZone);
}

// ---- Ended meetings and labels of moments

namespace {

bool endedToday(Timestamp end, Timestamp now, const Calendar& calendar) {
    // A meeting that ends exactly at `now` has ended; one that ended before midnight no longer
    // counts.
    return end <= now && sameDay(end, now, calendar);
}

// A loop put off until exactly `now` is already back.
bool notPutOff(const Loop& loop, Timestamp now) { return !loop.snoozedUntil || !(*loop.snoozedUntil > now); }

const QString kJoin = QStringLiteral(" · ");

} // namespace

// Goes by the id's prefix, not by the loop's promise data; a loop with neither prefix is dropped
// silently.
void MeetingCards::file(const Loop& loop) {
    if (loop.id.startsWith(QLatin1String(LoopIdPrefix::promise)))
        promises.push_back(loop);
    else if (loop.id.startsWith(QLatin1String(LoopIdPrefix::owed)))
        owed.push_back(loop);
}

QString EndedMeeting::id() const {
    // The title key is enough to tell entries without a record apart, because endedMeetings lets
    // each key in only once.
    return record ? record->id : QStringLiteral("ended:") + meetingTitleKey(title);
}

QString meetingTitleKey(const QString& title) { return title.trimmed().toLower(); }

std::vector<EndedMeeting> endedMeetings(const std::vector<MeetingRecord>& records,
                                        const std::vector<Meeting>& meetings, const std::vector<Loop>& loops,
                                        Timestamp now, const Calendar& calendar) {
    std::vector<EndedMeeting> ended;
    QSet<QString> keys;
    // The first entry with a key wins whole, and nothing from later ones is merged in. "Standup "
    // from a recording and "standup" from the calendar share the key "standup", so the recording
    // stays. Two meetings of the same title on one day also become one entry.
    const auto add = [&](EndedMeeting meeting) {
        const QString key = meetingTitleKey(meeting.title);
        if (keys.contains(key))
            return;
        keys.insert(key);
        ended.push_back(std::move(meeting));
    };
    // Today's number once rather than once per record.
    const qint64 today = calendar.dayNumber(now);
    // Recordings are picked by the day they start, whereas the other sources go by their end. The
    // check for 0 keeps a record whose day number is also 0 from matching.
    for (const MeetingRecord& record : records)
        if (today != 0 && calendar.dayNumber(record.start) == today)
            add({record.title, record.start, record.end, record.attendees, record});
    for (const Meeting& meeting : meetings) {
        // Calendar entries without attendees are left out.
        if (meeting.attendees.empty() || !endedToday(meeting.end, now, calendar))
            continue;
        MeetingPeople people;
        for (const Meeting::Attendee& attendee : meeting.attendees)
            people.push_back(MeetingPerson{attendee.name, attendee.email, std::nullopt, std::nullopt});
        add({meeting.title, meeting.start, meeting.end, std::move(people), std::nullopt});
    }
    // Runs parallel to `loops`, so a card used as a recap isn't read again as a promise below.
    std::vector<bool> takenAsRecap(loops.size(), false);
    for (std::size_t i = 0; i < loops.size(); ++i) {
        const Loop& loop = loops[i];
        if (loop.kind != Loop::Kind::recap || !loop.recap || !endedToday(loop.recap->meetingEnd, now, calendar))
            continue;
        takenAsRecap[i] = true;
        MeetingPeople people;
        for (const RecapRef::Recipient& to : loop.recap->to)
            people.push_back(MeetingPerson{to.name, to.email, std::nullopt, std::nullopt});
        add({loop.recap->meeting, std::nullopt, loop.recap->meetingEnd, std::move(people), std::nullopt});
    }
    for (std::size_t i = 0; i < loops.size(); ++i) {
        const Loop& loop = loops[i];
        if (takenAsRecap[i] || !loop.promise || !loop.promise->meeting ||
            !endedToday(loop.promise->meetingEnd, now, calendar))
            continue;
        // The only person known here is the card's counterpart. Further promise cards for the same
        // meeting add nobody, since their key is already taken.
        add({*loop.promise->meeting,
             std::nullopt,
             loop.promise->meetingEnd,
             {MeetingPerson{loop.counterpart, loop.counterpartEmail.value_or(QString()), std::nullopt, std::nullopt}},
             std::nullopt});
    }
    // Entries without a start sort by their end: a recap whose meeting ended at 10:30 comes before
    // a calendar meeting from 10:00 to 11:00. Ties keep the order in which the sources were added.
    std::stable_sort(ended.begin(), ended.end(), [](const EndedMeeting& a, const EndedMeeting& b) {
        return a.start.value_or(a.end) > b.start.value_or(b.end);
    });
    return ended;
}

MeetingCards recapAndPromises(const EndedMeeting& meeting, const std::vector<Loop>& loops, Timestamp now,
                              const Calendar& calendar) {
    const QString key = meetingTitleKey(meeting.title);
    MeetingCards cards;
    for (const Loop& loop : loops) {
        // Once a recap is found the rest are skipped, so the first match in the order of `loops`
        // is used.
        if (cards.recap || loop.kind != Loop::Kind::recap || !loop.recap)
            continue;
        if (meetingTitleKey(loop.recap->meeting) == key && sameDay(loop.recap->meetingEnd, meeting.end, calendar) &&
            loop.status == Loop::Status::open && notPutOff(loop, now))
            cards.recap = loop;
    }
    for (const Loop& loop : loops) {
        // Being put off is not checked here, unlike for the recap: a snoozed promise that is still
        // open is kept and counted as a next step.
        if (loop.status != Loop::Status::open || !loop.promise || !loop.promise->meeting ||
            meetingTitleKey(*loop.promise->meeting) != key || !sameDay(loop.promise->meetingEnd, meeting.end, calendar))
            continue;
        cards.file(loop);
    }
    return cards;
}

MeetingCards meetingPromises(const QString& recordID, const std::vector<Loop>& loops) {
    // The closing colon makes the id match whole: for record "12" the needle is "notes-12:", which
    // is not found in "notes-123:".
    const QString needle = QStringLiteral("notes-") + recordID + QLatin1Char(':');
    MeetingCards cards;
    for (const Loop& loop : loops) {
        if (loop.id.contains(needle))
            cards.file(loop);
    }
    return cards;
}

std::optional<QString> recapLine(const EndedMeeting& meeting, const std::vector<Loop>& loops, Timestamp now,
                                 const Calendar& calendar) {
    MeetingCards cards;
    std::size_t steps = 0;
    if (!meeting.record) {
        cards = recapAndPromises(meeting, loops, now, calendar);
        // recapAndPromises has already kept only open cards, so the sizes are the count.
        steps = cards.promises.size() + cards.owed.size();
    } else {
        cards = meetingPromises(meeting.record->id, loops);
        // A recording's recap is found by its exact id, with no comparison of titles or days.
        const QString recapID = QLatin1String(LoopIdPrefix::recap) + QStringLiteral("notes-") + meeting.record->id;
        for (const Loop& loop : loops)
            if (loop.id == recapID && loop.status == Loop::Status::open && notPutOff(loop, now)) {
                cards.recap = loop;
                break;
            }
        // meetingPromises returns cards of every status, so finished ones have to be left out of
        // the count here.
        const auto open = [](const Loop& loop) { return loop.status == Loop::Status::open; };
        steps = std::size_t(std::count_if(cards.promises.begin(), cards.promises.end(), open) +
                            std::count_if(cards.owed.begin(), cards.owed.end(), open));
    }
    QStringList parts;
    if (cards.recap)
        parts.append(cards.recap->title);
    // Zero steps add no text. A recap titled "Send notes" with two open promises and one open owed
    // card gives "Send notes · 3 next steps"; without the recap, just "3 next steps".
    if (steps == 1)
        parts.append(QStringLiteral("1 next step"));
    else if (steps >= 2)
        parts.append(QString::number(steps) + QStringLiteral(" next steps"));
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(kJoin);
}

} // namespace brx::windows
