/*
 * Keeps the days of use, decides from them when the survey goes up, and turns its answers into
 * usage events. noteActiveDay updates the stored days and then runs offerSurveyIfDue, which puts
 * the survey up only after its whole chain of checks has passed. sendSurvey and dismissSurvey
 * report their event and take the survey down. The pause until the next offer counts from the
 * offer itself, so neither of them touches it.
 */
#include "data/Survey.h"

#include "data/TrackUsage.h"
#include "data/UsageReporter.h"
#include "foundation/APIError.h"
#include "foundation/TextCharacters.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/MomentDay.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/Moment.h"
#include "model/records/Today.h"
#include "model/records/TrackedUsage.h"

#include <QDateTime>
#include <algorithm>
#include <memory>
#include <optional>

namespace brx {

namespace {

// The survey waits this long after it was last offered (90 days).
constexpr double kSurveyPause = 7776000;
// Thursday and Friday, counted from Sunday.
constexpr int kThursday = 5;
constexpr int kFriday = 6;
// From 13:00.
constexpr int kFirstHour = 13;

const QString surveyId() { return QString::fromLatin1(data::kSurveyId); }

// A time that cannot be converted gives -1, which lies before kFirstHour, so no survey is offered
// then.
int hourOf(Timestamp t, const Calendar& calendar) {
    const QDateTime local =
        QDateTime::fromMSecsSinceEpoch(qint64(std::floor(t.unixSeconds() * 1000)), calendar.timeZone);
    return local.isValid() ? local.time().hour() : -1;
}

bool anySourceFailing(const AppModel& model) {
    return std::ranges::any_of(listState(model).health(),
                               [](const auto& entry) { return entry.second.isFailing(); });
}

} // namespace

bool data::countsAsActiveDay(Activity::Kind kind) {
    using K = Activity::Kind;
    // A kind missing from this list counts as use, so a new kind that the user does not act out
    // has to be added here.
    switch (kind) {
    case K::snoozed:
    case K::dismissed:
    case K::closedOnItsOwn:
    case K::fixStarted:
    case K::fixStopped:
    case K::prepped:
        return false;
    default:
        return true;
    }
}

void data::noteActiveDay(AppModel& model) {
    const qint64 today = Calendar::current().dayNumber(coreState(model).exactNow);
    const DayNumbers& days = coreState(model).prefs().activeDays;
    if (std::ranges::find(days, today) == days.end()) {
        // Today goes in first and the sort puts it in its place. With today as day 20000, days
        // from 19971 on are kept, which makes 30 with today. Older days are dropped on the first
        // action of a new day, not in between.
        DayNumbers kept{today};
        for (const qint64 d : days)
            if (d > today - 30)
                kept.push_back(d);
        std::ranges::sort(kept);
        coreState(model).mutatePrefs([&](Preferences& p) { p.activeDays = std::move(kept); });
        savePrefs(model);
    }
    // Runs even when today was already noted, because the hour, a meeting or a failing source can
    // change during the day.
    offerSurveyIfDue(model);
}

void data::offerSurveyIfDue(AppModel& model) {
    const Preferences& prefs = coreState(model).prefs();
    const Timestamp now = coreState(model).exactNow;
    const std::shared_ptr<UsageReporter>& usage = listState(model).usage;
    if (listState(model).surveyShown() || dayState(model).doneForTodayShown() || prefs.demoMode) return;
    // Without a key or consent the reporter drops events, so the answers would go nowhere.
    if (!usage || !usage->key() || !prefs.shareUsage)
        return;
    if (day::isInMeeting(model) || anySourceFailing(model))
        return;
    // Only the main window's glass look hosts the sheet: without it the
    // survey would stay up unseen and keep the window's content hidden.
    if (!list::usesGlassSea(model))
        return;
    const Calendar calendar = Calendar::current();
    const qint64 today = calendar.dayNumber(now);
    // An unset first day blocks the offer. A first day of 20000 allows it from day 20014 on.
    if (!prefs.firstDay || today - *prefs.firstDay < 14)
        return;
    // The span is today and the 13 days before it: on day 20014, days from 20001 on count.
    if (std::ranges::count_if(prefs.activeDays, [&](qint64 d) { return d > today - 14; }) < 6)
        return;
    // Exactly 90 days is still too early, and so is a stored time that lies ahead of the clock.
    if (prefs.surveyedAt && !(now - *prefs.surveyedAt > kSurveyPause))
        return;
    const int weekday = weekdayNumber(now, calendar);
    if (weekday != kThursday && weekday != kFriday)
        return;
    if (hourOf(now, calendar) < kFirstHour)
        return;
    // The time is saved when the survey goes up, not when it is answered, so one left open at exit
    // still starts the pause.
    listState(model).setSurveyShown(true);
    coreState(model).mutatePrefs([now](Preferences& p) { p.surveyedAt = now; });
    savePrefs(model);
    data::trackUsage(model, QStringLiteral("survey shown"), {{QStringLiteral("$survey_id"), surveyId()}});
}

std::optional<QString> data::preparedSurveyAnswer(const QString& answer) {
    const QString trimmed = answer.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return firstCharacters(trimmed, kSurveyAnswerLength);
}

void data::sendSurvey(AppModel& model, const QString& feeling, const QString& who, const QString& benefit,
                      const QString& improve, const std::optional<QString>& role) {
    UsageProperties properties{{QStringLiteral("$survey_id"), surveyId()},
                               {QStringLiteral("$survey_response"), feeling}};
    // The position in this array fixes the key: who is sent as 1, benefit as 2 and improve as 3,
    // beside the unnumbered feeling and the role as 4. A blank answer leaves its key out without
    // moving the others.
    const QString* answers[] = {&who, &benefit, &improve};
    for (int i = 0; i < 3; ++i)
        if (const std::optional<QString> text = preparedSurveyAnswer(*answers[i]))
            properties[QStringLiteral("$survey_response_") + QString::number(i + 1)] = *text;
    if (role)
        properties[QStringLiteral("$survey_response_4")] = *role;
    data::trackUsage(model, QStringLiteral("survey sent"), std::move(properties));
    listState(model).setSurveyShown(false);
}

void data::dismissSurvey(AppModel& model) {
    data::trackUsage(model, QStringLiteral("survey dismissed"), {{QStringLiteral("$survey_id"), surveyId()}});
    listState(model).setSurveyShown(false);
}

} // namespace brx
