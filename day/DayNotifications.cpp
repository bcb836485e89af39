// The day's notifications: on a work day the morning "Your day is ready",
// the midday check-in, the last call before the end of the day and "Time to
// wind down". The tick asks every second; each note decides for itself
// whether it is due, goes at most once a day, and waits a while for the
// morning's reads to catch up so that it never describes a stale list.

#include "day/DayNotes.h"

#include "day/DaySummary.h"
#include "day/DayTexts.h"
#include "model/records/Today.h"
#include "model/records/Moment.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/FieldIds.h"
#include "model/ListState.h"
#include "model/SourcesState.h"

#include "model/records/CalendarDayNumber.h"
#include "model/ModelDefaults.h"
#include "model/TickGate.h"
#include "ui/Notifier.h"
#include "triage/LastCall.h"

#include <QPointer>
#include <algorithm>

namespace brx {

namespace {

void postMorningNote(AppModel& model, qint64 day);

void postWindDownNote(AppModel& model, qint64 day);

void postDayNote(AppModel& model, const QString& identifier, const QString& title, const QString& body);

constexpr double kEarlyMeetingLead = 15 * 60;     // the note goes this long before an early meeting
constexpr double kEarliestBeforeMorning = 2 * 3600; // but never earlier than this before the morning
constexpr double kStartWithin = 3600;             // a note not started within an hour of its time never starts
constexpr double kMorningGivenUpAfter = 2 * 3600;
constexpr double kWindDownGivenUpAfter = 3 * 3600;
constexpr double kLastCallLookEvery = 60;

const QString kMorningTitle = QStringLiteral("Your day is ready");
const QString kWindDownTitle = QStringLiteral("Time to wind down");

QString dayNoteID(const char* prefix, qint64 day) {
    return QLatin1String(prefix) + QString::number(day);
}

bool fullLook(const Preferences& p) {
    return !p.simpleWindow || p.classicLook;
}

} // namespace

void day::postDayNotifications(AppModel& model) {
    if (!day::isWorkDayToday(model))
        return;
    const qint64 day = Calendar::current().dayNumber(model.core().exactNow);

    postMorningNote(model, day);

    const QString midday = dayNoteID("midday:", day);
    if (!model.day().notified.contains(midday))
        if (const std::optional<day::DayNote> note = day::middayCheckInNote(model)) {
            postDayNote(model, midday, note->title, note->body);
            day::markDayNotePosted(model, midday);
        }

    const QString lastCall = dayNoteID("lastcall:", day);
    if (!model.day().notified.contains(lastCall) &&
        intervalHasPassed(model.day().lastCallCheckedAt, model.core().exactNow, kLastCallLookEvery)) {
        model.day().lastCallCheckedAt = model.core().exactNow;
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
    if (!at || !morning || model.core().exactNow < *at)
        return;
    if (model.day().planStartedDay() == day || model.day().notified.contains(id))
        return;
    const double sinceMorning = model.core().exactNow - *morning;
    if (sinceMorning >= kStartWithin && !model.day().waitingNotes.contains(id))
        return;
    if (!day::readingCaughtUp(model, *at)) {
        model.day().waitingNotes.insert(id);
        return;
    }
    if (sinceMorning >= kMorningGivenUpAfter) {
        model.day().waitingNotes.erase(id);
        return;
    }

    const Preferences& p = model.core().prefs();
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
        handOff(day::postDayReady(model, id), "morning summary");
    }
    model.day().waitingNotes.erase(id);
}

void postWindDownNote(AppModel& model, qint64 day) {
    if (!fullLook(model.core().prefs()))
        return;
    const QString id = dayNoteID("shutdown:", day);
    const Timestamp windDown = list::shutdownToday(model);
    if (model.core().exactNow < windDown || list::shutdownOverrideForToday(model).has_value() ||
        model.day().notified.contains(id))
        return;
    const double since = model.core().exactNow - windDown;
    if (since >= kStartWithin && !model.day().waitingNotes.contains(id))
        return;
    if (!day::readingCaughtUp(model, windDown)) {
        model.day().waitingNotes.insert(id);
        return;
    }
    if (since >= kWindDownGivenUpAfter) {
        model.day().waitingNotes.erase(id);
        return;
    }
    postDayNote(model, id, kWindDownTitle, day::endOfDayText(model));
    day::markDayNotePosted(model, id);
    model.day().waitingNotes.erase(id);
}

void postDayNote(AppModel& model, const QString& identifier, const QString& title, const QString& body) {
    // No kind: the user's muted kinds never silence a day note. In a meeting
    // the notifier delivers it quietly.
    model.list().notifier->post(identifier, {}, title, body, Notifier::Weight::needsYou, std::nullopt,
                                std::nullopt);
}

} // namespace

std::optional<Timestamp> day::morningNotificationTime(const AppModel& model) {
    const std::optional<Timestamp> morning = day::morningToday(model);
    if (!morning)
        return std::nullopt;
    std::optional<Timestamp> earliest;
    for (const Meeting& m : model.core().meetings()) {
        if (m.isTentative || m.id.startsWith(QLatin1String("demo-")))
            continue;
        if (m.start <= *morning && m.start >= *morning - kEarliestBeforeMorning)
            earliest = earliest ? std::min(*earliest, m.start) : m.start;
    }
    if (!earliest)
        return morning;
    return std::max(*earliest - kEarlyMeetingLead, *morning - kEarliestBeforeMorning);
}

bool day::readingCaughtUp(const AppModel& model, Timestamp since) {
    if (model.core().prefs().demoMode)
        return false;
    const bool hasGoogle = !model.sources().googleAccounts().empty();
    if (hasGoogle && model.sources().readingFirstInbox())
        return false;
    if (model.sources().slackCatchingUp)
        return false;
    if (model.sources().slackHolding && model.sources().slackCatchUpRetryAt)
        return false;
    if (!hasGoogle)
        return true;
    const std::optional<Timestamp> synced = model.sources().googleSyncedAt();
    return synced && *synced >= since;
}

void day::markDayNotePosted(AppModel& model, const QString& identifier) {
    model.day().notified.insert(identifier);
    const QString suffix =
        QLatin1Char(':') + QString::number(Calendar::current().dayNumber(model.core().exactNow));
    TextList today;
    for (const QString& id : model.day().notified)
        if (day::isTodaysDayNote(id, suffix))
            today.push_back(id);
    std::sort(today.begin(), today.end());
    if (UserDefaults* defaults = model.env().defaults)
        ModelDefaults::setTextList(*defaults, QStringLiteral("dayNotesPosted"), today);
}

bool day::isTodaysDayNote(const QString& identifier, const QString& suffix) {
    static const char* const prefixes[] = {"morning:", "midday:", "lastcall:", "shutdown:"};
    if (!identifier.endsWith(suffix))
        return false;
    return std::any_of(std::begin(prefixes), std::end(prefixes),
                       [&](const char* prefix) { return identifier.startsWith(QLatin1String(prefix)); });
}

QCoro::Task<> day::morningSummaryAfterNote(AppModel& model) {
    const QPointer<AppModel> self(&model);
    QCoro::Task<bool> summary = model.tickHandOffs.sendMorningSummary(model);
    const bool sent = co_await summary;
    if (!self || sent)
        co_return;
    QCoro::Task<bool> plan = model.tickHandOffs.postMorningPlanToSlack(model);
    co_await plan;
}

QCoro::Task<> day::morningPlanAfterNote(AppModel& model) {
    QCoro::Task<bool> plan = model.tickHandOffs.postMorningPlanToSlack(model);
    co_await plan;
}

QCoro::Task<> day::postDayReady(AppModel& model, QString id) {
    const QPointer<AppModel> self(&model);
    QCoro::Task<bool> summary = model.tickHandOffs.sendMorningSummary(model);
    const bool sent = co_await summary;
    if (!self || sent)
        co_return;
    postDayNote(model, id, kMorningTitle, day::daySummary(model));
    day::markDayNotePosted(model, id);
    QCoro::Task<bool> plan = model.tickHandOffs.postMorningPlanToSlack(model);
    co_await plan;
}

} // namespace brx
