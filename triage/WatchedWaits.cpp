/*
 * Finds the follow-up cards that are put off to the system's own check moment, and words and
 * orders them for display. That moment is computed again from the card's dates and compared with
 * its put-off moment, so a change in how check moments are set has to be made here as well. The
 * watching line and the sorted list both go through watchedUntil and so agree on which cards
 * count. The model's clock decides what is still ahead.
 */
#include "triage/WatchedWaits.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/ZonedDateText.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/DeadlinePhrases.h"
#include "triage/PromisesToYou.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

namespace {

// A put-off check at 9:00 is shown as the evening before.
constexpr double kShownBeforeNine = 43200;
// A promise made in a meeting is looked at no sooner than this after it.
constexpr double kAfterMeeting = 172800;

// The system's own put-off moment for the card, compared to the instant.
bool isSystemMoment(const Loop& card, Timestamp until, const Calendar& calendar) {
    // Equality is exact: a card put off even a minute away from this moment is not watched.
    if (card.askedBy && until == nextMorningAtNine(*card.askedBy, calendar))
        return true;
    if (!hasIdPrefix(card.id, LoopIdPrefix::owed) || !card.promise)
        return false;
    const PromiseRef& promise = *card.promise;
    if (promise.meeting) {
        const Timestamp afterMeeting = promise.meetingEnd + kAfterMeeting;
        if (!promise.dueDate)
            return until == afterMeeting;
        // The later moment wins. For a meeting that ended Monday at 15:00 and a promise due
        // Tuesday, 9:00 on Wednesday loses to Wednesday 15:00, 48 hours after the meeting.
        return until == std::max(nextMorningAtNine(*promise.dueDate, calendar), afterMeeting);
    }
    return until == triage::owedCheckDate(promise.dueDate, card.receivedAt);
}

} // namespace

std::optional<Timestamp> triage::watchedUntil(const AppModel& model, const Loop& card) {
    if (card.kind != Loop::Kind::followUp || card.status == Loop::Status::done || card.setAsideForThem)
        return std::nullopt;
    // The put-off moment must be strictly later than now, so watching ends at the very instant of
    // the check.
    if (!card.snoozedUntil || !(*card.snoozedUntil > coreState(model).exactNow)) return std::nullopt;
    if (!isSystemMoment(card, *card.snoozedUntil, Calendar::current()))
        return std::nullopt;
    return card.snoozedUntil;
}

std::optional<QString> triage::watchingLine(const AppModel& model, const Loop& card) {
    const std::optional<Timestamp> until = watchedUntil(model, card);
    if (!until)
        return std::nullopt;
    const Calendar calendar = Calendar::current();
    const QTime clock =
        QDateTime::fromMSecsSinceEpoch(qint64(until->unixSeconds() * 1000.0), calendar.timeZone).time();
    // Twelve hours back turns 9:00 on Thursday into 21:00 on Wednesday, so the day count below
    // lands on Wednesday. Other times of day stay as they are.
    const Timestamp shown = clock.hour() == 9 && clock.minute() == 0 ? *until - kShownBeforeNine : *until;
    const qint64 today = calendar.dayNumber(coreState(model).exactNow);
    const qint64 day = calendar.dayNumber(shown);
    const qint64 days = today > 0 && day > 0 ? day - today : 0;
    // A weekday name is used up to six days ahead. At seven it would repeat today's weekday, so
    // the date takes over.
    QString words;
    if (days <= 0)
        words = QStringLiteral("this morning");
    else if (days == 1)
        words = QStringLiteral("tomorrow");
    else if (days <= 6)
        words = zonedSkeletonText(shown, QStringLiteral("EEEE"), QLocale(), calendar.timeZone);
    else
        words = zonedSkeletonText(shown, QStringLiteral("MMMd"), QLocale(), calendar.timeZone);
    return QStringLiteral("Watching until ") + words;
}

std::vector<Loop> triage::watchedWaits(const AppModel& model) {
    // The pointers lead into the model's card list, which must not change until the cards are
    // copied below.
    std::vector<std::pair<Timestamp, const Loop*>> watched;
    for (const Loop& card : coreState(model).loops())
        if (const std::optional<Timestamp> until = watchedUntil(model, card))
            watched.emplace_back(*until, &card);
    // Sorting by the moment alone, and stably, keeps list order for equal moments.
    std::ranges::stable_sort(watched, {}, &std::pair<Timestamp, const Loop*>::first);
    std::vector<Loop> cards;
    cards.reserve(watched.size());
    for (const auto& [until, card] : watched)
        cards.push_back(*card);
    return cards;
}

} // namespace brx
