// The game plan on the model's side: its inputs gathered as plain values,
// the day or evening plan chosen, and each card's reason line.

#include "day/FreeTimePlan.h"
#include "day/GamePlan.h"
#include "day/MeetingItems.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/DueDates.h"
#include "model/records/LocalTime.h"
#include "model/records/Meeting.h"
#include "model/records/Moment.h"
#include "model/records/Today.h"
#include "state/Preferences.h"

#include <QLocale>
#include <optional>
#include <vector>

namespace brx {

namespace {

// Today's free stretches, in time order.
std::vector<GamePlan::Stretch> gamePlanFreeStretches(const AppModel& model) {
    std::vector<GamePlan::Stretch> stretches;
    for (const DayTimeline::Free& free : day::freeStretches(model))
        stretches.push_back(GamePlan::Stretch{free.start, free.end});
    return stretches;
}

// A meeting still ahead today wins over one under way, so the one in progress is used only when no
// other is left. gamePlanInputs and reasonLine both choose through here, which keeps the meeting a
// follow-up card mentions the same as the one the plan is built around.
std::optional<Meeting> gamePlanMeeting(const AppModel& model) {
    std::optional<Meeting> meeting = day::nextMeetingToday(model);
    if (!meeting)
        meeting = day::meetingUnderWay(model);
    return meeting;
}

// The date a card falls due on: a promise's due date, a reply's askedBy.
std::optional<Timestamp> gamePlanDueDate(const Loop& loop) {
    // Kinds other than promise and reply have no date here, nor does a promise card without its
    // promise record, so their reason lines get no due words.
    if (loop.kind == Loop::Kind::promise)
        return loop.promise ? loop.promise->dueDate : std::nullopt;
    if (loop.kind == Loop::Kind::reply)
        return loop.askedBy;
    return std::nullopt;
}

} // namespace

bool day::isDueToday(const AppModel& model, const Loop& loop) { return dueDayWord(model, loop).has_value(); }

QString day::nextWorkDayWords(const AppModel& model) {
    // Work days are numbered 1 (Sunday) to 7 (Saturday).
    QSet<qint64> workDays;
    // Numbers outside 1 to 7 are dropped, and if nothing is left Monday to Friday (2 to 6) stands
    // in, so the search below has a day to find.
    for (const qint64 d : coreState(model).prefs().workDays)
        if (d >= 1 && d <= 7)
            workDays.insert(d);
    if (workDays.isEmpty())
        workDays = {2, 3, 4, 5, 6};
    const QDate today = localDate(coreState(model).exactNow, Calendar::current().timeZone);
    if (!today.isValid())
        return QStringLiteral("tomorrow");
    // Starting at 1 leaves today out, and going up to 7 reaches the same weekday next week, which
    // is the answer when today's weekday is the only work day.
    for (int i = 1; i <= 7; ++i) {
        const QDate day = today.addDays(i);
        // Qt counts Monday as 1 and Sunday as 7, so the remainder plus one shifts to the
        // Sunday-first numbers: Sunday 7 becomes 1, Monday 1 becomes 2, Saturday 6 becomes 7. On a
        // Friday with Monday to Friday set, Saturday and Sunday miss and the third step returns
        // Monday's name.
        if (workDays.contains(day.dayOfWeek() % 7 + 1))
            return i == 1 ? QStringLiteral("tomorrow") : QLocale().dayName(day.dayOfWeek(), QLocale::LongFormat);
    }
    return QStringLiteral("tomorrow");
}

// The order matters: the free time plan and the due-today ids are worked out from needsYou, and
// the related cards from nextMeeting, so those two must be filled first.
GamePlan::Inputs day::gamePlanInputs(AppModel& model) {
    GamePlan::Inputs in;
    in.needsYou = needsYou(model);
    in.waiting = list::followUpsNeedingYou(model);
    in.nextMeeting = gamePlanMeeting(model);
    if (in.nextMeeting)
        in.related = shell::openLoopsForMeeting(model, *in.nextMeeting);
    in.stretches = gamePlanFreeStretches(model);
    // The cards planned into each free stretch, keyed by its end.
    in.plan = day::freeTimePlan(model, in.needsYou);
    in.now = coreState(model).exactNow;
    in.windDown = list::shutdownToday(model);
    for (const Loop& loop : in.needsYou)
        if (isDueToday(model, loop))
            in.dueToday.insert(loop.id);
    in.nextWorkDay = nextWorkDayWords(model);
    return in;
}

GamePlan day::gamePlan(AppModel& model) {
    const std::optional<bool> choice = list::shutdownOverrideForToday(model);
    // A choice made for today wins in both directions, so false keeps the day plan even after the
    // shutdown time. Without one, the evening starts exactly at that time.
    const bool evening = choice ? *choice : coreState(model).exactNow >= list::shutdownToday(model);
    const GamePlan::Inputs in = gamePlanInputs(model);
    return evening ? GamePlan::eveningPlan(in) : GamePlan::dayPlan(in);
}

QString day::reasonLine(const AppModel& model, const Loop& loop) {
    const std::optional<QString> due = dueWords(model, gamePlanDueDate(loop));
    std::optional<QString> meetingTitle;
    // Only follow-ups can carry an "Ask at" ending, and only when the card is among the open ones
    // for the plan's meeting.
    if (loop.kind == Loop::Kind::followUp)
        if (const std::optional<Meeting> meeting = gamePlanMeeting(model))
            if (shell::isOpenLoopForMeeting(model, loop, *meeting))
                meetingTitle = meeting->title;
    return GamePlan::reasonLine(loop, coreState(model).exactNow, due, meetingTitle);
}

} // namespace brx
