/*
 * Turns model records into finished palette rows and answers two timing questions about meetings.
 * A row builder takes a history entry, something owed, recorded meetings or put-off items and
 * fills in a PaletteItem: group, title, subtitle, symbol, the command to run and a key. Wherever a
 * subtitle or a test depends on the time, now is the model's exactNow, read at the call, so a
 * row's wording ages until it is built again. Nothing is kept between calls.
 */
#include "capture/PaletteRows.h"

#include "day/BookPages.h"
#include "day/DayLabels.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/records/FirstName.h"
#include "model/records/Meeting.h"
#include "model/records/PromiseLens.h"
#include "model/records/TitleVoice.h"
#include "triage/Reminder.h"
#include "triage/SnoozeOption.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

namespace brx::capture {

namespace {

// Calendar days from the day of `now` back to the day of `at`; 0 when
// either day cannot be placed.
qint64 calendarDaysBack(Timestamp at, Timestamp now, const Calendar& calendar) {
    const qint64 atDay = calendar.dayNumber(at);
    const qint64 today = calendar.dayNumber(now);
    // A later day gives a negative number: day 103 seen from day 102 is -1. As 0 stands for the
    // same day and for a day that cannot be placed, 0 alone does not prove that it is today.
    return atDay == 0 || today == 0 ? 0 : today - atDay;
}

// Whom a row about the item is for: nobody for a promise made for the
// user, else the item's counterpart.
std::optional<QString> laterRowPerson(const Loop& loop) {
    if (loop.promiseForMe()) return std::nullopt;
    return loop.counterpart;
}

} // namespace

QString dayTimeLabel(Timestamp at, Timestamp now, const Calendar& calendar) {
    return windows::dayTimeLabel(at, now, calendar);
}

QString recordingLine(const MeetingRecord& record, Timestamp now, const Calendar& calendar) {
    return windows::meetingRecordLine(record, now, calendar);
}

QString backLabel(const Loop& loop, Timestamp now, const Calendar& calendar) {
    // Being set aside until the other person writes wins over a snooze time, even when both are
    // set.
    if (loop.setAsideForThem)
        return QStringLiteral("when ") + firstName(loop.counterpart, QString()) +
               QStringLiteral(" next writes");
    if (!loop.snoozedUntil) return QStringLiteral("later");
    const QString words = whenWords(*loop.snoozedUntil, now, calendar);
    // The second test is needed because the day count is also 0 when today cannot be placed; "at "
    // is then left out.
    if (calendarDaysBack(*loop.snoozedUntil, now, calendar) == 0 && calendar.dayNumber(now) != 0)
        return QStringLiteral("at ") + words;
    return words;
}

PaletteItem activityRow(const Activity& activity, const AppModel& model) {
    return PaletteItem{
        .group = PaletteItem::Group::closed,
        .title = activity.title,
        .subtitle = activity.sentence() + kPaletteJoin +
                    day::dayBook::dayName(activity.at, coreState(model).exactNow, Calendar::current()),
        .symbol = QStringLiteral("book"),
        .person = std::nullopt,
        .command = palette::ShowInRewind{activity.id},
        .key = activity.id,
    };
}

PaletteItem owedRow(const Owed& owed) {
    const QString duePart = owed.due ? QStringLiteral(" \u00B7 due ") + *owed.due : QString();
    QString repeatPart;
    // Only the "monthly" prefix is told apart; a repeat of another kind reads as every week.
    if (owed.repeats)
        repeatPart = owed.repeats->startsWith(QLatin1String("monthly")) ? QStringLiteral(", every month")
                                                                        : QStringLiteral(", every week");
    // The voice of an owed item's title: the user's own.
    Loop owedItem;
    // titleVoice asks for a Loop, so a throwaway one is passed with nothing set but this id.
    owedItem.id = QStringLiteral("owed:");
    const TitleVoice voice = titleVoice(owedItem).value_or(TitleVoice::yours());
    // Without a person the row reads "For you" and its key is "me". The key comes from the person,
    // not from what is owed, so it holds while the wording or due date changes.
    return PaletteItem{
        .group = PaletteItem::Group::remember,
        .title = rewritePronouns(owed.what, voice),
        .subtitle =
            (owed.person ? QStringLiteral("You owe ") + owed.person->name : QStringLiteral("For you")) +
            duePart + repeatPart,
        .symbol = QStringLiteral("plus.circle"),
        .person = owed.person ? std::optional<QString>(owed.person->name) : std::nullopt,
        .command = palette::Remember{owed},
        .key = owed.person ? owed.person->key() : QStringLiteral("me"),
    };
}

// One row per record, in the order given; the record's id is both the key and what the command
// opens.
std::vector<PaletteItem> recordingRows(const std::vector<MeetingRecord>& records, const AppModel& model) {
    std::vector<PaletteItem> rows;
    rows.reserve(records.size());
    for (const MeetingRecord& record : records)
        rows.push_back(PaletteItem{
            .group = PaletteItem::Group::meetings,
            .title = record.title,
            .subtitle = recordingLine(record, coreState(model).exactNow, Calendar::current()),
            .symbol = QStringLiteral("calendar"),
            .person = std::nullopt,
            .command = palette::OpenMeeting{record.id},
            .key = record.id,
        });
    return rows;
}

std::vector<PaletteItem> laterRows(const std::vector<Loop>& loops, const AppModel& model) {
    // Read once, so that all the back labels are measured from the same moment.
    const Timestamp now = coreState(model).exactNow;
    std::vector<PaletteItem> rows;
    rows.reserve(loops.size());
    // Nothing is filtered here: an item that was not put off would still get a row, reading "back
    // later".
    for (const Loop& loop : loops) {
        QString phrase;
        // A pending reminder's own phrase replaces the back label altogether.
        if (loop.reminder && loop.reminderPending()) {
            phrase = upperFirst(Reminder::whenPhrase(loop.reminder->moment, loop.counterpart));
        } else {
            // A promise made for the user with no snooze time and not set aside gives "For you ·
            // back later"; laterRowPerson leaves out the person in the same case.
            phrase = (loop.promiseForMe() ? QStringLiteral("For you") : loop.counterpart) +
                     QStringLiteral(" \u00B7 back ") + backLabel(loop, now, Calendar::current());
        }
        rows.push_back(PaletteItem{
            .group = PaletteItem::Group::snoozed,
            .title = loop.displayTitle(),
            .subtitle = phrase,
            .symbol = QStringLiteral("moon.zzz"),
            .person = laterRowPerson(loop),
            .command = palette::BringBack{loop.id},
            .key = loop.id,
        });
    }
    return rows;
}

bool joinsSoon(const Meeting& meeting, const AppModel& model) {
    const double now = coreState(model).exactNow.seconds;
    // The start must still be ahead, by less than 15 minutes: 899 seconds passes, while 900 or a
    // start at this very moment does not.
    return meeting.joinURL && meeting.start.seconds > now && meeting.start.seconds - now < 900;
}

bool joinableNow(const Meeting& meeting, const AppModel& model) {
    const double now = coreState(model).exactNow.seconds;
    // Open from under an hour before the start until the end. A running meeting passes because the
    // difference is negative: begun 20 minutes ago, -1200 is below 3600.
    return meeting.joinURL && meeting.end.seconds > now && meeting.start.seconds - now < 3600;
}

bool offersJoin(const PaletteItem& row, const QString& meetingID) {
    // The whole command is compared, so a row that merely opens the same meeting does not count.
    return row.command == PaletteItem::Command(palette::Join{meetingID});
}

} // namespace brx::capture
