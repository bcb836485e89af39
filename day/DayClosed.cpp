/*
 * Works out what closing the day would do now and carries it out. dayClosePlan reads the model and
 * returns plain values. offerDoneForToday builds that plan to decide whether the sheet is worth
 * raising, and closeDay builds it afresh rather than taking one from the sheet, so cards that
 * changed in between are seen. The close then snoozes the cards, logs the activity, and hands one
 * toast with everything Undo needs to both the core state and the day state.
 */
#include "day/DayClosed.h"
#include "agents/AgentsAtWork.h"

#include "data/ActivityLog.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "google/FollowUps.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/DayTextFormat.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/LoopProperties.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/MomentDay.h"
#include "model/Toast.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/FirstThing.h"
#include "model/records/LocalTime.h"
#include "model/records/Meeting.h"
#include "model/records/Moment.h"
#include "model/records/NeedsYou.h"
#include "model/records/Today.h"
#include "platform/UserDefaults.h"
#include "sending/FirstThing.h"
#include "sending/RestForTomorrow.h"
#include "state/Preferences.h"

#include <QDate>
#include <QTime>
#include <algorithm>
#include <optional>
#include <set>
#include <vector>

namespace brx {

namespace {

constexpr qint64 kNudgeWaitSeconds = 172800;  // two days after the mail
constexpr qint64 kOfferWindowSeconds = 10800; // three hours after wind-down
constexpr qint64 kNoMorningSeconds = 43200;   // when no next morning forms
constexpr qint64 kDaySeconds = 86400;
// Two full weeks, so each weekday is met twice. With a single work day whose morning has already
// passed today, the match is found at step 7, a week later.
constexpr int kMorningSearchDays = 14;

// Qt counts weekdays from Monday (1) to Sunday (7); the settings count
// from Sunday (1) to Saturday (7).
int dayCloseWeekday(QDate date) {
    // Monday gives 1 % 7 + 1 = 2, Saturday 6 + 1 = 7, and Sunday 7 % 7 + 1 = 1.
    return date.dayOfWeek() % 7 + 1;
}

} // namespace

QString day::DayClosePlan::headline() const {
    if (closed == 0) return QStringLiteral("Nothing closed today");
    return QStringLiteral("Closed ") + QString::number(closed) + QStringLiteral(" today");
}

QString day::DayClosePlan::summary() const {
    const qsizetype m = qsizetype(moves.size());
    const qsizetype n = qsizetype(nudges.size());
    const QString noun = n == 1 ? QStringLiteral("nudge") : QStringLiteral("nudges");
    // With both counts zero handled here, the branches below can rely on at least one of them
    // being above zero.
    if (m == 0 && n == 0) return QStringLiteral("Nothing to move or nudge.");
    if (n == 0) return QStringLiteral("Moves ") + QString::number(m) + QStringLiteral(" to tomorrow.");
    if (m == 0)
        return QStringLiteral("Drafts ") + QString::number(n) + QLatin1Char(' ') + noun + QLatin1Char('.');
    return QStringLiteral("Moves ") + QString::number(m) + QStringLiteral(" to tomorrow and drafts ") +
           QString::number(n) + QLatin1Char(' ') + noun + QLatin1Char('.');
}

std::optional<Timestamp> day::nextWorkMorningAfter(const AppModel& model, Timestamp after) {
    const Preferences& prefs = coreState(model).prefs();
    const std::set<int> workDays = workDaysOrDefault(prefs.workDays);
    const QTimeZone zone = Calendar::current().timeZone;
    QDate date = localDate(after, zone);
    if (!date.isValid()) return std::nullopt;
    // An hour or minute out of range forms no time, and so no morning.
    const QTime time = prefs.morningHour >= 0 && prefs.morningHour < 24 && prefs.morningMinute >= 0 &&
                               prefs.morningMinute < 60
                           ? QTime(int(prefs.morningHour), int(prefs.morningMinute))
                           : QTime();
    // The search starts on the day of `after` itself, since its morning may still lie ahead. With
    // work days Monday to Friday and a 9:00 morning, Friday 8:00 gives Friday 9:00. Friday 9:00
    // gives Monday 9:00, because the comparison is strict and the weekend is skipped.
    for (int i = 0; i < kMorningSearchDays; ++i, date = date.addDays(1)) {
        if (!workDays.contains(dayCloseWeekday(date))) continue;
        const std::optional<Timestamp> morning = localMoment(date, time, zone);
        if (morning && *morning > after) return morning;
    }
    return std::nullopt;
}

day::DayClosePlan day::dayClosePlan(AppModel& model) {
    const Timestamp now = coreState(model).exactNow;
    DayClosePlan plan;
    plan.closed = int(list::closedToday(model).size());
    plan.moves = sending::cardsForTomorrow(model);
    // Waits from sources other than Gmail and Slack get no nudge and are left untouched by the
    // close.
    for (const Loop& loop : list::followUpsNeedingYou(model)) {
        if (loop.kind != LoopKind::followUp ||
            (loop.source != LoopSource::gmail && loop.source != LoopSource::slack))
            continue;
        // The two days run from the mail, but a nudge can't be due in the past. A mail from Monday
        // 15:00 gives Wednesday 15:00, so with a 9:00 morning the card returns on Thursday. One
        // from last week gives `now`, so it returns on the next work morning.
        const Timestamp base = std::max(loop.receivedAt + double(kNudgeWaitSeconds), now);
        const std::optional<Timestamp> at = nextWorkMorningAfter(model, base);
        plan.nudges.push_back(DayClosePlan::Nudge{loop, at ? *at : base + double(kDaySeconds)});
    }
    plan.overnight = agents::agentsAtWork(model);
    // Two separate times: `morning` comes from the sending code and falls back to twelve hours
    // from now, while `asksAt` follows the work days and falls back to one day.
    const std::optional<Timestamp> morning = sending::tomorrowMorning(model);
    plan.morning = morning ? *morning : now + double(kNoMorningSeconds);
    const std::optional<Timestamp> asksAt = nextWorkMorningAfter(model, now);
    plan.asksAt = asksAt ? *asksAt : now + double(kDaySeconds);

    // A first thing already stored wins over a suggestion; meetings are looked at when there is
    // neither.
    std::optional<Loop> first = storedFirstThingLoop(model);
    if (!first) first = day::suggestedFirstThing(model);
    if (first) {
        plan.tomorrow = first->displayTitle();
    } else {
        const QTimeZone zone = Calendar::current().timeZone;
        // The day is that of `asksAt`, not the next calendar date: on a Friday with a Monday to
        // Friday week, Monday's meetings are searched.
        const QDate day = localDate(plan.asksAt, zone);
        const Meeting* earliest = nullptr;
        for (const Meeting& meeting : coreState(model).meetings())
            if (localDate(meeting.start, zone) == day && (!earliest || meeting.start < earliest->start))
                earliest = &meeting;
        if (earliest)
            plan.tomorrow = earliest->title + QStringLiteral(" at ") + shortTimeText(earliest->start);
    }
    return plan;
}

void day::offerDoneForToday(AppModel& model) {
    if (dayState(model).doneForTodayShown()) return;
    if (!isWorkDayToday(model)) return;
    const Timestamp now = coreState(model).exactNow;
    const Timestamp windDown = list::shutdownToday(model);
    // The window includes its start and leaves out its end: with wind-down at 18:00 the sheet can
    // come up from 18:00 until just before 21:00.
    if (now < windDown || !(now - windDown < double(kOfferWindowSeconds))) return;
    const Calendar calendar = Calendar::current();
    const qint64 today = calendar.dayNumber(now);
    if (const std::optional<DayClosed>& closed = dayState(model).dayClosed();
        closed && calendar.dayNumber(closed->at) == today)
        return;
    UserDefaults* defaults = envOf(model).defaults;
    const qint64 offered =
        defaults ? defaults->integerValue(QString::fromUtf16(kDoneForTodayOfferedDayKey)).value_or(0) : 0;
    if (offered == today) return;
    // The plan is built last, after the cheaper checks, because this runs again on every new
    // minute.
    const DayClosePlan plan = dayClosePlan(model);
    if (plan.moves.empty() && plan.nudges.empty()) return;
    // The day is marked as offered after the plan proves non-empty. An empty plan leaves the day
    // unmarked, so a later minute in the window can still raise the sheet.
    if (defaults) defaults->set(QString::fromUtf16(kDoneForTodayOfferedDayKey), today);
    dayState(model).setDoneForTodayShown(true);
}

void day::closeDay(AppModel& model) {
    const Timestamp now = coreState(model).exactNow;
    const DayClosePlan plan = dayClosePlan(model);
    // Read before any card is snoozed, so the suggestion rests on the same state as the plan.
    const std::optional<Loop> first = day::suggestedFirstThing(model);
    if (isPlanDue(model)) markPlanStarted(model);

    TextList ids;
    for (const Loop& move : plan.moves)
        ids.push_back(move.id);
    for (const DayClosePlan::Nudge& nudge : plan.nudges)
        ids.push_back(nudge.loop.id);
    // Copies of the cards for Undo. They must be taken before the changes below, or Undo would
    // restore the snoozed state.
    std::vector<Loop> before;
    for (const Loop& loop : coreState(model).loops())
        if (std::find(ids.begin(), ids.end(), loop.id) != ids.end()) before.push_back(loop);

    for (const Loop& move : plan.moves)
        changeLoop(model, move.id, [&](Loop& l) {
            l.snoozedUntil = plan.morning;
            l.setAsideForThem.reset();
        });
    const QString userFirstName = coreState(model).prefs().firstName;
    // Runs after the moves, so a card in both lists ends up with its nudge time rather than the
    // next morning. Text the user has already drafted is kept; a missing or blank draft is filled.
    for (const DayClosePlan::Nudge& nudge : plan.nudges)
        changeLoop(model, nudge.loop.id, [&](Loop& l) {
            if (!l.draft || l.draft->trimmed().isEmpty())
                l.draft = FollowUps::bumpDraft(l.counterpart, l.counterpartEmail.value_or(QString()),
                                               userFirstName);
            l.snoozedUntil = nudge.at;
            l.setAsideForThem.reset();
        });
    if (coreState(model).focusedLoopID()) coreState(model).setFocusedLoopID(std::nullopt);

    Toast toast = Toast::plain(QStringLiteral("Done for today"), now);
    toast.undoAlso = before;
    // The moves share one log entry, as they share one return time. Nudges are logged one by one,
    // since `until` can differ per card.
    if (std::optional<QString> entry =
            data::recordGroupActivity(model, Activity::Kind::snoozed, plan.moves,
                                      QStringLiteral("Everything left for tomorrow"), plan.morning))
        toast.logged.push_back(*entry);
    for (const DayClosePlan::Nudge& nudge : plan.nudges) {
        if (nudge.loop.isDemo) continue;
        ActivityDetails details;
        details.until = nudge.at;
        if (std::optional<QString> entry =
                data::recordActivity(model, Activity::Kind::snoozed, nudge.loop, std::nullopt, details))
            toast.logged.push_back(*entry);
    }
    if (first) {
        // Must be read before setFirstThing replaces it, so that Undo can put the earlier value
        // back.
        toast.firstThingBefore = dayState(model).firstThing();
        day::setFirstThing(model, first->id, /*suggested=*/true);
    }
    // The toast has to be complete here: DayClosed gets its own copy, and entries added later
    // would be missing from it.
    coreState(model).setToast(toast);
    dayState(model).setDayClosed(DayClosed{now, plan.morning, plan.asksAt, toast});
    dayState(model).setDoneForTodayShown(false);
    scheduleSave(model);
}

void day::putOffDoneForToday(AppModel& model) {
    // The offered day stays in the defaults, so putting the sheet away doesn't clear the way for
    // another offer today.
    if (dayState(model).doneForTodayShown()) dayState(model).setDoneForTodayShown(false);
}

} // namespace brx
