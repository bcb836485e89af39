// The day's notifications: on a work day the morning "Your day is ready",
// the midday check-in, the last call before the end of the day and "Time to
// wind down". The tick asks every second; each note decides for itself
// whether it is due, goes at most once a day, and waits a while for the
// morning's reads to catch up so that it never describes a stale list.

#include "day/DayNotes.h"

#include "day/DaySummary.h"
#include "day/DayTexts.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/FieldIds.h"
#include "model/ListState.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/SourcesState.h"
#include "model/records/Meeting.h"
#include "model/records/Moment.h"
#include "model/records/Today.h"

#include "model/records/CalendarDayNumber.h"
#include "model/ModelDefaults.h"
#include "model/TickGate.h"
#include "ui/Notifier.h"
#include "triage/LastCall.h"

#include <QPointer>
#include <algorithm>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

namespace {

void postMorningNote(AppModel& model, qint64 day);

void postWindDownNote(AppModel& model, qint64 day);

void postDayNote(AppModel& model, const QString& identifier, const QString& title, const QString& body);

constexpr double kEarlyMeetingLead = 15 * 60;     // the note goes this long before an early meeting
constexpr double kEarliestBeforeMorning = 2 * 3600; // but never earlier than this before the morning
constexpr double kStartWithin = 3600;             // a note not started within an hour of its time never starts
// Counted from the morning itself, not from the note's own time, and tested only once the reads
// have caught up.
constexpr double kMorningGivenUpAfter = 2 * 3600;
constexpr double kWindDownGivenUpAfter = 3 * 3600;
constexpr double kLastCallLookEvery = 60;

const QString kMorningTitle = QStringLiteral("Your day is ready");
const QString kWindDownTitle = QStringLiteral("Time to wind down");

// The day number in the identifier makes the once-a-day check start afresh each day without
// emptying the set: "midday:20000" one day, "midday:20001" the next.
QString dayNoteID(const char* prefix, qint64 day) {
    return QLatin1String(prefix) + QString::number(day);
}

// In this look the morning note goes out whatever summary channel is chosen. The wind-down note
// belongs to this look alone.
bool fullLook(const Preferences& p) {
    return !p.simpleWindow || p.classicLook;
}

} // namespace

void day::postDayNotifications(AppModel& model) {
    if (!day::isWorkDayToday(model))
        return;
    const qint64 day = Calendar::current().dayNumber(coreState(model).exactNow);

    postMorningNote(model, day);

    const QString midday = dayNoteID("midday:", day);
    // When there is no note to give, the identifier stays unmarked, so the question is asked again
    // on the next call.
    if (!dayState(model).notified.contains(midday))
        if (const std::optional<day::DayNote> note = day::middayCheckInNote(model)) {
            postDayNote(model, midday, note->title, note->body);
            day::markDayNotePosted(model, midday);
        }

    const QString lastCall = dayNoteID("lastcall:", day);
    if (!dayState(model).notified.contains(lastCall) &&
        intervalHasPassed(dayState(model).lastCallCheckedAt, coreState(model).exactNow, kLastCallLookEvery)) {
        // Recorded before looking, so a look that finds nothing also waits out the 60 seconds
        // before the next one.
        dayState(model).lastCallCheckedAt = coreState(model).exactNow;
        if (const std::optional<Notifier::Text> note = triage::lastCallNotice(model)) {
            postDayNote(model, lastCall, note->title, note->body);
            day::markDayNotePosted(model, lastCall);
        }
    }

    postWindDownNote(model, day);
}

namespace {

void postMorningNote(AppModel& model, qint64 day) {
    const QString id = dayNoteID("morning:", day);
    const std::optional<Timestamp> at = day::morningNotificationTime(model);
    const std::optional<Timestamp> morning = day::morningToday(model);
    if (!at || !morning || coreState(model).exactNow < *at) return;
    if (dayState(model).planStartedDay() == day || dayState(model).notified.contains(id)) return;
    // Negative when an early meeting has pulled the note forward: with a 9:00 morning and a note
    // due at 8:15 it begins at -2700, which passes the one-hour test below.
    const double sinceMorning = coreState(model).exactNow - *morning;
    // After the first hour only a note already waiting may still go. With a 9:00 morning, an app
    // first running at 10:05 stays silent, while a note held back at 9:10 can still go out until
    // 11:00.
    if (sinceMorning >= kStartWithin && !dayState(model).waitingNotes.contains(id)) return;
    if (!day::readingCaughtUp(model, *at)) {
        dayState(model).waitingNotes.insert(id);
        return;
    }
    // Dropping the wait is enough to end the note for today without marking it posted: the
    // one-hour test above now turns back each later call.
    if (sinceMorning >= kMorningGivenUpAfter) {
        dayState(model).waitingNotes.erase(id);
        return;
    }

    const Preferences& p = coreState(model).prefs();
    const MorningSummaryChannel channel = p.morningSummary();
    if (fullLook(p)) {
        postDayNote(model, id, kMorningTitle, day::daySummary(model));
        day::markDayNotePosted(model, id);
        handOff(day::morningSummaryAfterNote(model), "morning summary");
    } else if (channel == MorningSummaryChannel::off) {
        postDayNote(model, id, kMorningTitle, day::daySummary(model));
        day::markDayNotePosted(model, id);
        handOff(day::morningPlanAfterNote(model), "morning plan");
    } else {
        // The summary goes by the chosen channel; the note only when it could
        // not.
        day::markDayNotePosted(model, id);
        // The send finishes later, while the tick goes on asking. The identifier is therefore
        // marked before the hand-off, or the next tick would start a second send.
        handOff(day::postDayReady(model, id), "morning summary");
    }
    dayState(model).waitingNotes.erase(id);
}

void postWindDownNote(AppModel& model, qint64 day) {
    if (!fullLook(coreState(model).prefs())) return;
    const QString id = dayNoteID("shutdown:", day);
    const Timestamp windDown = list::shutdownToday(model);
    // A wind-down time overridden for today silences the note altogether. Past this test the
    // elapsed time below cannot be negative.
    if (coreState(model).exactNow < windDown || list::shutdownOverrideForToday(model).has_value() ||
        dayState(model).notified.contains(id))
        return;
    const double since = coreState(model).exactNow - windDown;
    // The same rule as for the morning. With wind-down at 18:00, a note waiting since 18:20 can go
    // out at 19:30, but one first considered at 19:30 cannot.
    if (since >= kStartWithin && !dayState(model).waitingNotes.contains(id)) return;
    if (!day::readingCaughtUp(model, windDown)) {
        dayState(model).waitingNotes.insert(id);
        return;
    }
    // Reads that catch up three hours late find the note dropped. With the wait erased, the
    // one-hour test keeps it from starting again.
    if (since >= kWindDownGivenUpAfter) {
        dayState(model).waitingNotes.erase(id);
        return;
    }
    postDayNote(model, id, kWindDownTitle, day::endOfDayText(model));
    day::markDayNotePosted(model, id);
    dayState(model).waitingNotes.erase(id);
}

void postDayNote(AppModel& model, const QString& identifier, const QString& title, const QString& body) {
    // No kind: the user's muted kinds never silence a day note. In a meeting
    // the notifier delivers it quietly.
    listState(model).notifier->post(identifier, {}, title, body, Notifier::Weight::needsYou, std::nullopt,
                                    std::nullopt);
}

} // namespace

// Gives the morning itself unless a firm meeting starts in the two hours up to it, both ends
// included. With a 9:00 morning, a meeting at 8:00 moves the note to 7:45; one at 6:30 is outside
// the window and changes nothing.
std::optional<Timestamp> day::morningNotificationTime(const AppModel& model) {
    const std::optional<Timestamp> morning = day::morningToday(model);
    if (!morning)
        return std::nullopt;
    std::optional<Timestamp> earliest;
    for (const Meeting& m : coreState(model).meetings()) {
        if (m.isTentative || m.id.startsWith(QLatin1String("demo-")))
            continue;
        if (m.start <= *morning && m.start >= *morning - kEarliestBeforeMorning)
            earliest = earliest ? std::min(*earliest, m.start) : m.start;
    }
    if (!earliest)
        return morning;
    // The lead may reach back past the window, so it is cut off there: a meeting at 7:05 before a
    // 9:00 morning would give 6:50, and the result is 7:00.
    return std::max(*earliest - kEarlyMeetingLead, *morning - kEarliestBeforeMorning);
}

bool day::readingCaughtUp(const AppModel& model, Timestamp since) {
    // In demo mode the answer is always no, so the morning and wind-down notes wait until they are
    // given up.
    if (coreState(model).prefs().demoMode) return false;
    const bool hasGoogle = !sourcesState(model).googleAccounts().empty();
    if (hasGoogle && sourcesState(model).readingFirstInbox()) return false;
    if (sourcesState(model).slackCatchingUp) return false;
    if (sourcesState(model).slackHolding && sourcesState(model).slackCatchUpRetryAt) return false;
    if (!hasGoogle)
        return true;
    // The given time matters only with a Google account: its last sync must be no older than the
    // moment the note was due. Without one, the Slack checks above decide alone.
    const std::optional<Timestamp> synced = sourcesState(model).googleSyncedAt();
    return synced && *synced >= since;
}

void day::markDayNotePosted(AppModel& model, const QString& identifier) {
    dayState(model).notified.insert(identifier);
    // The colon is part of the suffix so that day 12 does not also match "morning:112".
    const QString suffix =
        QLatin1Char(':') + QString::number(Calendar::current().dayNumber(coreState(model).exactNow));
    TextList today;
    for (const QString& id : dayState(model).notified)
        if (day::isTodaysDayNote(id, suffix))
            today.push_back(id);
    // Sorting makes the stored list independent of the set's own order. Older days stay in the set
    // in memory but are left out of what is stored.
    std::sort(today.begin(), today.end());
    if (UserDefaults* defaults = envOf(model).defaults)
        ModelDefaults::setTextList(*defaults, QStringLiteral("dayNotesPosted"), today);
}

bool day::isTodaysDayNote(const QString& identifier, const QString& suffix) {
    // These must match the prefixes given to dayNoteID. A note with a prefix missing here would
    // still be marked in memory, but not stored.
    static const char* const prefixes[] = {"morning:", "midday:", "lastcall:", "shutdown:"};
    if (!identifier.endsWith(suffix))
        return false;
    return std::any_of(std::begin(prefixes), std::end(prefixes),
                       [&](const char* prefix) { return identifier.startsWith(QLatin1String(prefix)); });
}

QCoro::Task<> day::morningSummaryAfterNote(AppModel& model) {
    const ModelPointer self(&model);
    QCoro::Task<bool> summary = tickHandOffs(model).sendMorningSummary(model);
    const bool sent = co_await summary;
    // The model can go away while the send is suspended, so the pointer is tested before the model
    // is touched again. The Slack plan follows only when the summary did not go out.
    if (!self || sent)
        co_return;
    QCoro::Task<bool> plan = tickHandOffs(model).postMorningPlanToSlack(model);
    co_await plan;
}

QCoro::Task<> day::morningPlanAfterNote(AppModel& model) {
    QCoro::Task<bool> plan = tickHandOffs(model).postMorningPlanToSlack(model);
    co_await plan;
}

// The identifier is taken by value because the caller's string is a local that is gone by the time
// this resumes.
QCoro::Task<> day::postDayReady(AppModel& model, QString id) {
    const ModelPointer self(&model);
    QCoro::Task<bool> summary = tickHandOffs(model).sendMorningSummary(model);
    const bool sent = co_await summary;
    if (!self || sent)
        co_return;
    postDayNote(model, id, kMorningTitle, day::daySummary(model));
    day::markDayNotePosted(model, id);
    QCoro::Task<bool> plan = tickHandOffs(model).postMorningPlanToSlack(model);
    co_await plan;
}

} // namespace brx
