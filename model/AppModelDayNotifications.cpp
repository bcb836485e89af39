// The day's notifications: on a work day the morning "Your day is ready",
// the midday check-in, the last call before the end of the day and "Time to
// wind down". The tick asks every second; each note decides for itself
// whether it is due, goes at most once a day, and waits a while for the
// morning's reads to catch up so that it never describes a stale list.

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/FieldIds.h"
#include "model/ListState.h"
#include "model/SourcesState.h"

#include "day/CalendarDayNumber.h"
#include "model/ModelDefaults.h"
#include "model/TickGate.h"
#include "shell/Notifier.h"

#include <QPointer>
#include <algorithm>

namespace brx {

namespace {

constexpr double kEarlyMeetingLead = 15 * 60;     // the note goes this long before an early meeting
constexpr double kEarliestBeforeMorning = 2 * 3600; // but never earlier than this before the morning
constexpr double kStartWithin = 3600;             // a note not started within an hour of its time never starts
constexpr double kMorningGivenUpAfter = 2 * 3600;
constexpr double kWindDownGivenUpAfter = 3 * 3600;
constexpr double kLastCallLookEvery = 60;
constexpr double kLastCallWindow = 3600; // the last call comes in the last hour of the day

const QString kMorningTitle = QStringLiteral("Your day is ready");
const QString kWindDownTitle = QStringLiteral("Time to wind down");

QString dayNoteID(const char* prefix, qint64 day) {
    return QLatin1String(prefix) + QString::number(day);
}

bool fullLook(const Preferences& p) {
    return !p.simpleWindow || p.classicLook;
}

} // namespace

void AppModel::postDayNotifications() {
    if (!isWorkDayToday())
        return;
    const qint64 day = Calendar::current().dayNumber(core().exactNow);

    postMorningNote(day);

    const QString midday = dayNoteID("midday:", day);
    if (!this->day().notified.contains(midday))
        if (const std::optional<DayNote> note = middayCheckInNote()) {
            postDayNote(midday, note->title, note->body);
            markDayNotePosted(midday);
        }

    const QString lastCall = dayNoteID("lastcall:", day);
    if (!this->day().notified.contains(lastCall) &&
        intervalHasPassed(this->day().lastCallCheckedAt, core().exactNow, kLastCallLookEvery)) {
        this->day().lastCallCheckedAt = core().exactNow;
        if (const std::optional<DayNote> note = lastCallNote()) {
            postDayNote(lastCall, note->title, note->body);
            markDayNotePosted(lastCall);
        }
    }

    postWindDownNote(day);
}

void AppModel::postMorningNote(qint64 day) {
    const QString id = dayNoteID("morning:", day);
    const std::optional<Timestamp> at = morningNotificationTime();
    const std::optional<Timestamp> morning = morningToday();
    if (!at || !morning || core().exactNow < *at)
        return;
    if (this->day().planStartedDay() == day || this->day().notified.contains(id))
        return;
    const double sinceMorning = core().exactNow - *morning;
    if (sinceMorning >= kStartWithin && !this->day().waitingNotes.contains(id))
        return;
    if (!readingCaughtUp(*at)) {
        this->day().waitingNotes.insert(id);
        return;
    }
    if (sinceMorning >= kMorningGivenUpAfter) {
        this->day().waitingNotes.erase(id);
        return;
    }

    const Preferences& p = core().prefs();
    const MorningSummaryChannel channel = p.morningSummary();
    if (fullLook(p)) {
        postDayNote(id, kMorningTitle, daySummary());
        markDayNotePosted(id);
        handOff(morningSummaryAfterNote(), "morning summary");
    } else if (channel == MorningSummaryChannel::off) {
        postDayNote(id, kMorningTitle, daySummary());
        markDayNotePosted(id);
        handOff(morningPlanAfterNote(), "morning plan");
    } else {
        // The summary goes by the chosen channel; the note only when it could
        // not.
        markDayNotePosted(id);
        handOff(morningSummaryOrNote(), "morning summary");
    }
    this->day().waitingNotes.erase(id);
}

void AppModel::postWindDownNote(qint64 day) {
    if (!fullLook(core().prefs()))
        return;
    const QString id = dayNoteID("shutdown:", day);
    const Timestamp windDown = shutdownToday();
    if (core().exactNow < windDown || shutdownOverrideForToday().has_value() ||
        this->day().notified.contains(id))
        return;
    const double since = core().exactNow - windDown;
    if (since >= kStartWithin && !this->day().waitingNotes.contains(id))
        return;
    if (!readingCaughtUp(windDown)) {
        this->day().waitingNotes.insert(id);
        return;
    }
    if (since >= kWindDownGivenUpAfter) {
        this->day().waitingNotes.erase(id);
        return;
    }
    postDayNote(id, kWindDownTitle, endOfDayText());
    markDayNotePosted(id);
    this->day().waitingNotes.erase(id);
}

void AppModel::postDayNote(const QString& identifier, const QString& title, const QString& body) {
    // No kind: the user's muted kinds never silence a day note. In a meeting
    // the notifier delivers it quietly.
    list().notifier->post(identifier, {}, title, body, Notifier::Weight::needsYou, std::nullopt,
                          std::nullopt);
}

std::optional<Timestamp> AppModel::morningNotificationTime() const {
    const std::optional<Timestamp> morning = morningToday();
    if (!morning)
        return std::nullopt;
    std::optional<Timestamp> earliest;
    for (const Meeting& m : core().meetings()) {
        if (m.isTentative || m.id.startsWith(QLatin1String("demo-")))
            continue;
        if (m.start <= *morning && m.start >= *morning - kEarliestBeforeMorning)
            earliest = earliest ? std::min(*earliest, m.start) : m.start;
    }
    if (!earliest)
        return morning;
    return std::max(*earliest - kEarlyMeetingLead, *morning - kEarliestBeforeMorning);
}

bool AppModel::readingCaughtUp(Timestamp since) const {
    if (core().prefs().demoMode)
        return false;
    const bool hasGoogle = !sources().googleAccounts().empty();
    if (hasGoogle && sources().readingFirstInbox())
        return false;
    if (sources().slackCatchingUp)
        return false;
    if (sources().slackHolding && sources().slackCatchUpRetryAt)
        return false;
    if (!hasGoogle)
        return true;
    const std::optional<Timestamp> synced = sources().googleSyncedAt();
    return synced && *synced >= since;
}

void AppModel::markDayNotePosted(const QString& identifier) {
    day().notified.insert(identifier);
    const QString suffix = QLatin1Char(':') + QString::number(Calendar::current().dayNumber(core().exactNow));
    TextList today;
    for (const QString& id : day().notified)
        if (isTodaysDayNote(id, suffix))
            today.push_back(id);
    std::sort(today.begin(), today.end());
    if (UserDefaults* defaults = env().defaults)
        ModelDefaults::setTextList(*defaults, QStringLiteral("dayNotesPosted"), today);
}

bool AppModel::isTodaysDayNote(const QString& identifier, const QString& suffix) {
    static const char* const prefixes[] = {"morning:", "midday:", "lastcall:", "shutdown:"};
    if (!identifier.endsWith(suffix))
        return false;
    return std::any_of(std::begin(prefixes), std::end(prefixes),
                       [&](const char* prefix) { return identifier.startsWith(QLatin1String(prefix)); });
}

// Still missing: the day rhythm's midday check-in (due when a free stretch of
// the day begins, with its own wording); until it exists none is due.
std::optional<AppModel::DayNote> AppModel::middayCheckInNote() {
    return std::nullopt;
}

std::optional<AppModel::DayNote> AppModel::lastCallNote() {
    if (!isWorkDayToday())
        return std::nullopt;
    const std::optional<bool> ended = shutdownOverrideForToday();
    if (ended == true)
        return std::nullopt;
    // Only in the last hour before the end-of-day time, which also holds a
    // day extended by hand to the last call before its usual end.
    const Timestamp windDown = shutdownToday();
    if (core().exactNow < windDown - kLastCallWindow || core().exactNow >= windDown)
        return std::nullopt;
    // Still missing: the loop finders' own wording of the last call; the due
    // sentence of the day stands in for its body.
    const std::optional<QString> due = dueNotice(false);
    if (!due)
        return std::nullopt;
    return DayNote{QStringLiteral("Before you wind down"), *due};
}

// Still missing: the morning summary by Slack or e-mail; until it exists
// nothing is sent, so the note and the Slack plan always follow.
QCoro::Task<bool> AppModel::sendMorningSummary() {
    co_return false;
}

// Still missing: the morning plan posted to the user's Slack; until the
// Slack client can post, nothing is posted.
QCoro::Task<bool> AppModel::postMorningPlanToSlack() {
    co_return false;
}

QCoro::Task<> AppModel::morningSummaryAfterNote() {
    const QPointer<AppModel> self(this);
    QCoro::Task<bool> summary = tickHandOffs.sendMorningSummary(*this);
    const bool sent = co_await summary;
    if (!self || sent)
        co_return;
    QCoro::Task<bool> plan = tickHandOffs.postMorningPlanToSlack(*this);
    co_await plan;
}

QCoro::Task<> AppModel::morningPlanAfterNote() {
    QCoro::Task<bool> plan = tickHandOffs.postMorningPlanToSlack(*this);
    co_await plan;
}

QCoro::Task<> AppModel::morningSummaryOrNote() {
    const QPointer<AppModel> self(this);
    QCoro::Task<bool> summary = tickHandOffs.sendMorningSummary(*this);
    const bool sent = co_await summary;
    if (!self || sent)
        co_return;
    const QString id = dayNoteID("morning:", Calendar::current().dayNumber(core().exactNow));
    postDayNote(id, kMorningTitle, daySummary());
    markDayNotePosted(id);
    QCoro::Task<bool> plan = tickHandOffs.postMorningPlanToSlack(*this);
    co_await plan;
}

} // namespace brx
